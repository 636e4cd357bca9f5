/*
 * Shows queued texts one after another by real time, without a per-frame update: adding a toast
 * and both readers first call advance(), which drops what has expired.
 */
#include "platform/toast/toast.h"

#include "platform/core/engine.h"

namespace engine {

Toast::Toast(Engine& engine) : m_engine(engine) {}

void Toast::showLong(std::string text) { enqueue(std::move(text), kLongSeconds); }

void Toast::showShort(std::string text) { enqueue(std::move(text), kShortSeconds); }

void Toast::enqueue(std::string text, double seconds) {
    advance();
    m_history.push_back(text);
    if (m_queue.empty()) m_shownAt = m_engine.time().realTime;
    m_queue.push_back({std::move(text), seconds});
}

void Toast::advance() const {
    double now = m_engine.time().realTime;
    while (!m_queue.empty() && now >= m_shownAt + m_queue.front().seconds) {
        // Adding the duration, not taking the present time, keeps late calls exact: toasts of 2
        // and 3.5 seconds begun at 10 and next looked at 13 leave the second 1 second in.
        m_shownAt += m_queue.front().seconds;
        m_queue.pop_front();
    }
}

const std::string* Toast::current() const {
    advance();
    return m_queue.empty() ? nullptr : &m_queue.front().text;
}

double Toast::currentProgress() const {
    advance();
    if (m_queue.empty()) return 0;
    return (m_engine.time().realTime - m_shownAt) / m_queue.front().seconds;
}

}  // namespace engine
