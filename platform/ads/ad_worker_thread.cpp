#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/ads/ad_worker.h"

namespace engine {

#ifdef __EMSCRIPTEN__

std::unique_ptr<AdWorker> makeAdWorker() { return makeInlineAdWorker(); }

#else

namespace {

// The network's own thread. It sleeps until the main thread's clock makes work due, runs it
// (raising events there, as a real network's thread does) and wakes the main thread once
// nothing due is left.
class ThreadAdWorker final : public AdWorker {
  public:
    ThreadAdWorker() : m_thread([this] { run(); }) {}
    ~ThreadAdWorker() override {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void schedule(double due, std::function<void()> work) override {
        std::lock_guard lock(m_mutex);
        m_queue.push(due, std::move(work));
        // Work scheduled by work already due joins the same advance.
        if (m_queue.hasDue(m_clock)) m_wake.notify_all();
    }

    void advanceTo(double now) override {
        std::unique_lock lock(m_mutex);
        m_clock = now;
        // Work the thread already took (scheduled due, so woken at once) counts as due until
        // it has run: returning while it runs would let its event land after this frame.
        if (!m_busy && !m_queue.hasDue(m_clock)) return;
        m_wake.notify_all();
        m_done.wait(lock, [&] { return !m_busy && !m_queue.hasDue(m_clock); });
    }

    bool threaded() const override { return true; }

  private:
    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || m_queue.hasDue(m_clock); });
            if (m_stop) return;
            std::function<void()> work = m_queue.pop();
            m_busy = true;
            lock.unlock();
            work();
            work = nullptr;  // its captures go on this thread, before the main thread goes on
            lock.lock();
            m_busy = false;
            if (!m_queue.hasDue(m_clock)) m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    AdWorkQueue m_queue;
    double m_clock = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;  // last: it starts once everything above is ready
};

}  // namespace

std::unique_ptr<AdWorker> makeAdWorker() { return std::make_unique<ThreadAdWorker>(); }

#endif

}  // namespace engine
