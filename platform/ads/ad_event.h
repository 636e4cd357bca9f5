#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// An event of an ad object. Handlers are added on the main thread before the object is
// loaded; the network raises the event on its worker thread, so a handler that touches game
// state must hand its work to the main-thread executor.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    AdEvent& operator+=(Handler handler) {
        m_handlers.push_back(std::move(handler));
        return *this;
    }
    void raise(const Args&... args) const {
        for (const auto& h : m_handlers) h(args...);
    }
    std::size_t size() const { return m_handlers.size(); }

  private:
    std::vector<Handler> m_handlers;
};

}  // namespace engine
