/*
 * Runs coroutine routines from one wait to the next. Each timed or frame wait files an Entry in a
 * heap or list, while a routine waiting on another sits in that one's waiters until finished()
 * moves it to m_ready. runDue() and runEndOfFrame() take out what is due and resume each batch in
 * the order the routines were started. A stop or a newer wait does not search the queues for old
 * entries; they are recognised by the done flag or the token and skipped.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/time.h"

namespace engine {

namespace {
// Clock sums drift by a few ulps; a wait of exactly one second must still end on the frame
// that reaches one second.
constexpr double kDueSlack = 1e-9;
}  // namespace

Scheduler::Scheduler(const Time& time, FaultHandler onFault)
    : m_time(time), m_onFault(std::move(onFault)) {}

Scheduler::~Scheduler() { stopAll(); }

// Runs the routine up to its first wait before returning, so a short one may already be finished.
// The owner holds weak references, and expired ones are dropped here to keep its list from growing
// with each start.
RoutineRef Scheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->scheduler = this;
    s->handle = routine.release();
    s->handle.promise().state = s.get();
    s->owner = owner;
    s->sequence = m_nextSequence++;
    if (owner) {
        auto& list = owner->m_routines;
        std::erase_if(list, [](const std::weak_ptr<RoutineState>& w) { return w.expired(); });
        list.push_back(s);
    }
    resume(entryFor(*s, 0));
    return RoutineRef(s);
}

// Raising waitToken makes the routine's earlier entries stale, so only its latest wait can resume
// it.
Scheduler::Entry Scheduler::entryFor(RoutineState& s, double due) {
    return Entry{due, s.sequence, m_time.frameCount, ++s.waitToken, s.shared_from_this()};
}

void Scheduler::waitGame(EngineKey, RoutineState& s, double seconds) {
    m_game.push(entryFor(s, m_time.time + seconds));
}

void Scheduler::waitReal(EngineKey, RoutineState& s, double seconds) {
    m_real.push(entryFor(s, m_time.realTime + seconds));
}

void Scheduler::waitEndOfFrame(EngineKey, RoutineState& s) {
    m_endOfFrame.push_back(entryFor(s, 0));
}

void Scheduler::waitNextFrame(EngineKey, RoutineState& s) { m_nextFrame.push_back(entryFor(s, 0)); }

// `other` must still be unfinished, since finished() wakes its waiters just once.
void Scheduler::waitRoutine(EngineKey, RoutineState& s, RoutineState& other) {
    ++s.waitToken;
    other.waiters.push_back(s.shared_from_this());
}

void Scheduler::finished(EngineKey, RoutineState& s) {
    if (s.done) return;
    // Set first, so a further call made from the fault handler or from destructors run by
    // destroy() returns at once.
    s.done = true;
    if (s.error && m_onFault) m_onFault(s.owner, s.error);
    s.error = nullptr;
    for (auto& w : s.waiters) {
        if (!w->done) m_ready.push_back(Entry{0, w->sequence, 0, w->waitToken, w});
    }
    s.waiters.clear();
    // The frame is suspended at its final point (or never ran): safe to free here.
    if (s.handle) {
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

void Scheduler::resume(const Entry& e) {
    RoutineState& s = *e.state;
    if (s.done || s.waitToken != e.token || !s.handle) return;
    if (s.stopRequested) {
        finished({}, s);
        return;
    }
    s.running = true;
    s.handle.resume();
    s.running = false;
    // A routine stopped while it ran ends here, now that it is suspended again.
    if (s.stopRequested && !s.done) finished({}, s);
}

// An entry filed in the current frame is put back even when due, so a wait of 0 seconds lasts
// until a later frame. It goes back only after the loop; pushed inside, it would come up again and
// the loop would not end.
void Scheduler::collectDue(Heap& heap, double now, std::vector<Entry>& out) {
    m_deferred.clear();
    while (!heap.empty() && heap.top().due <= now + kDueSlack) {
        const Entry& top = heap.top();
        if (!top.state->done && top.token == top.state->waitToken) {
            (top.frame == m_time.frameCount ? m_deferred : out).push_back(top);
        }
        heap.pop();
    }
    for (Entry& d : m_deferred) heap.push(std::move(d));
    m_deferred.clear();
}

// Start order decides, not due time: if routine 3 was due at 1.0 and routine 1 at 1.2, a frame at
// 1.25 resumes routine 1 first.
void Scheduler::resumeAll(std::vector<Entry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    for (const Entry& e : entries) resume(e);
    entries.clear();
}

// Repeats because a resumed routine may finish and put its own waiters into m_ready; the swap
// keeps them out of the list being walked.
void Scheduler::drainReady() {
    while (!m_ready.empty()) {
        std::vector<Entry> ready;
        ready.swap(m_ready);
        resumeAll(ready);
    }
}

void Scheduler::runDue(EngineKey) {
    drainReady();
    collectDue(m_game, m_time.time, m_scratch);
    collectDue(m_real, m_time.realTime, m_scratch);
    if (!m_nextFrame.empty()) {
        std::vector<Entry> keep;
        for (Entry& e : m_nextFrame) {
            (e.frame < m_time.frameCount ? m_scratch : keep).push_back(std::move(e));
        }
        m_nextFrame.swap(keep);
    }
    if (!m_scratch.empty()) {
        std::vector<Entry> due;
        due.swap(m_scratch);
        resumeAll(due);
        if (m_scratch.empty()) m_scratch.swap(due);  // keep the capacity for the next frame
    }
    drainReady();
}

void Scheduler::runEndOfFrame(EngineKey) {
    drainReady();
    if (!m_endOfFrame.empty()) {
        // Waits begun while these run land in the emptied list: the next frame's end.
        std::vector<Entry> due;
        due.swap(m_endOfFrame);
        resumeAll(due);
    }
    drainReady();
}

void Scheduler::cancel(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    // A coroutine cannot be destroyed while it runs, so the stop is only noted and resume()
    // carries it out after the next suspension.
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    finished({}, *s);
}

void Scheduler::stop(const RoutineRef& routine) {
    if (auto s = routine.state().lock()) cancel(s);
}

void Scheduler::stopOwner(Component& owner) {
    // The list is moved out first, so code run by cancel() cannot change it under the loop.
    auto list = std::move(owner.m_routines);
    owner.m_routines.clear();
    for (auto& w : list) {
        if (auto s = w.lock()) cancel(s);
    }
}

void Scheduler::stopAll() {
    m_game = Heap();
    m_real = Heap();
    m_nextFrame.clear();
    m_endOfFrame.clear();
    m_ready.clear();
    m_scratch.clear();
    m_deferred.clear();
}

// Counts queue entries, stale ones included; routines in m_ready or waiting on another routine are
// left out.
std::size_t Scheduler::waitingCount() const {
    return m_game.size() + m_real.size() + m_nextFrame.size() + m_endOfFrame.size();
}

}  // namespace engine
