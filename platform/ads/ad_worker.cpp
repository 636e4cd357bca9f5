/*
 * Keeps pending work in a heap ordered by due time and provides the worker that runs it on the
 * caller's thread.
 */
#include "platform/ads/ad_worker.h"

#include <algorithm>

namespace engine {

namespace {

// The standard heap functions put the greatest item in front, so ordering by "later" brings the
// earliest there.
struct Later {
    template <class I>
    bool operator()(const I& a, const I& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

// The single-threaded worker: the work runs on the main thread while it advances the clock.
class InlineAdWorker final : public AdWorker {
  public:
    void schedule(double due, std::function<void()> work) override {
        m_queue.push(due, std::move(work));
    }
    // Each item leaves the queue before it runs, so work may schedule more; whatever is due by
    // `now` runs in this same call.
    void advanceTo(double now) override {
        while (m_queue.hasDue(now)) m_queue.pop()();
    }
    bool threaded() const override { return false; }

  private:
    AdWorkQueue m_queue;
};

}  // namespace

void AdWorkQueue::push(double due, std::function<void()> work) {
    m_heap.push_back({due, m_next++, std::move(work)});
    std::push_heap(m_heap.begin(), m_heap.end(), Later{});
}

bool AdWorkQueue::hasDue(double now) const { return !m_heap.empty() && m_heap.front().due <= now; }

std::function<void()> AdWorkQueue::pop() {
    // Moves the earliest item to the back, where it can be taken out; the heap must not be empty.
    std::pop_heap(m_heap.begin(), m_heap.end(), Later{});
    std::function<void()> work = std::move(m_heap.back().work);
    m_heap.pop_back();
    return work;
}

void AdWorkQueue::clear() { m_heap.clear(); }

std::unique_ptr<AdWorker> makeInlineAdWorker() { return std::make_unique<InlineAdWorker>(); }

}  // namespace engine
