#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Where the ad network does its work and raises its events. The native build runs a thread
// of its own; the browser build has no threads and runs the same work on the main thread
// (makeAdWorker picks). Work is due at a time on the game's real-time clock, which the main
// thread advances once per frame; advancing runs everything then due before it returns, so a
// run with fixed frames sees each event in the same frame every time.
class AdWorker {
  public:
    virtual ~AdWorker() = default;
    // From any thread. Work due at the same time runs in the order it was scheduled.
    virtual void schedule(double dueRealTime, std::function<void()> work) = 0;
    // Main thread: the clock is now `realTime`; returns once all work due by then has run.
    virtual void advanceTo(double realTime) = 0;
    // Whether the work runs on a thread other than the caller of advanceTo.
    virtual bool threaded() const = 0;
};

std::unique_ptr<AdWorker> makeAdWorker();
std::unique_ptr<AdWorker> makeInlineAdWorker();

// Orders the pending work by due time, then by scheduling order; shared by both workers.
class AdWorkQueue {
  public:
    void push(double due, std::function<void()> work);
    bool hasDue(double now) const;
    std::function<void()> pop();  // the earliest; only when hasDue
    void clear();

  private:
    struct Item {
        double due;
        std::uint64_t order;
        std::function<void()> work;
    };
    std::vector<Item> m_heap;
    std::uint64_t m_next = 0;
};

}  // namespace engine
