#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from any thread to the main thread: each action runs once, in the order it was
// handed over, during the next update (actions handed over while an update runs wait for the
// one after).
class MainThreadExecutor {
  public:
    void executeInUpdate(std::function<void()> action);
    // Main thread, once per frame.
    void update();
    bool empty() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_queue;
    std::vector<std::function<void()>> m_running;  // kept to reuse its storage
};

}  // namespace engine
