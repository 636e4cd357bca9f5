#include "platform/ads/main_thread_executor.h"

namespace engine {

void MainThreadExecutor::executeInUpdate(std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(action));
}

void MainThreadExecutor::update() {
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty()) return;
        m_running.swap(m_queue);
    }
    // Outside the lock: an action may hand over more work, which runs next update.
    for (auto& action : m_running) action();
    m_running.clear();
}

bool MainThreadExecutor::empty() const {
    std::lock_guard lock(m_mutex);
    return m_queue.empty();
}

}  // namespace engine
