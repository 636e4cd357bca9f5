/*
 * Ties a coroutine's life to the scheduler: its waits, its end and the freeing of its frame. A
 * Routine destroys the frame it holds unless release() has given it up; a RoutineState destroys
 * whatever handle it still has. Awaiters find that state through the promise and queue the wait
 * there.
 */
#include "platform/core/routine.h"

#include "platform/core/scheduler.h"

namespace engine {

bool RoutineRef::running() const {
    auto s = m_state.lock();
    return s && !s->done;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

// The exception is stored, not rethrown, so the coroutine still reaches its final suspend and
// finished() gets a state that carries the error.
void Routine::promise_type::unhandled_exception() {
    if (state) state->error = std::current_exception();
}

namespace detail {

// The waits' way into the scheduler: only a routine's own awaits queue it.
struct RoutineSteps {
    static EngineKey key() { return {}; }
};

}  // namespace detail

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (s && s->scheduler) s->scheduler->finished(detail::RoutineSteps::key(), *s);
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

namespace detail {

// Waiting for a routine that has ended or is gone does not suspend at all. The other kinds do
// suspend, even for zero seconds.
bool WaitAwaiter::await_ready() const noexcept {
    if (kind != Kind::Routine) return false;
    auto o = other.lock();
    return !o || o->done;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = *h.promise().state;
    if (s.stopRequested) return;  // the scheduler ends it when this resume returns
    Scheduler& sched = *s.scheduler;
    const EngineKey key = RoutineSteps::key();
    switch (kind) {
        case Kind::Game:
            sched.waitGame(key, s, seconds);
            break;
        case Kind::Real:
            sched.waitReal(key, s, seconds);
            break;
        case Kind::EndOfFrame:
            sched.waitEndOfFrame(key, s);
            break;
        case Kind::NextFrame:
            sched.waitNextFrame(key, s);
            break;
        case Kind::Routine:
            sched.waitRoutine(key, s, *other.lock());
            break;
    }
}

}  // namespace detail
}  // namespace engine
