#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

// Short messages at the bottom of the screen, one at a time, as a phone shows them: each
// stays up for its duration of real time (a paused game still shows it), then the next one
// waiting comes up. The UI draws the current one above everything else.
class Toast {
  public:
    static constexpr double kLongSeconds = 3.5;
    static constexpr double kShortSeconds = 2.0;

    // Registers itself as the engine's Toast service; it must outlive the engine's frames.
    explicit Toast(Engine& engine);
    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;

    void showLong(std::string text);
    void showShort(std::string text);

    // The text on screen now (null when none), and how far through its time it is (0 to 1).
    const std::string* current() const;
    double currentProgress() const;

    // Every toast shown or waiting, in order.
    const std::vector<std::string>& history() const { return m_history; }

  private:
    struct Entry {
        std::string text;
        double seconds;
    };
    void enqueue(std::string text, double seconds);
    // Drops the toasts whose time is over; the next one starts when the last one ended.
    void advance() const;

    Engine& m_engine;
    mutable std::deque<Entry> m_queue;
    mutable double m_shownAt = 0;  // real seconds when the front toast came up
    std::vector<std::string> m_history;
    Provided<Toast> m_provided{m_engine, this};
};

}  // namespace engine
