#pragma once

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: one line per event, no levels. Lines go to stderr, to an optional file, and
// into a capture buffer that tests and scenario scripts read. Safe to call from any thread
// (the ad network's worker logs too).
class Log {
  public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(std::string_view line);

    // Returns false when the file cannot be opened for appending.
    bool openFile(const std::string& path);
    void setEchoToStderr(bool echo);

    // The capture keeps only the most recent lines, so that a long run's log does not grow
    // without end: far more than any scenario step writes between two of its checks.
    static constexpr std::size_t kCapturedLines = 10000;

    // Lines written since the start or the last clearCaptured(), the latest kCapturedLines.
    std::vector<std::string> captured() const;
    // How many lines captured() would give, without copying them.
    std::size_t capturedCount() const;
    bool contains(std::string_view line) const;
    void clearCaptured();

  private:
    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    bool m_echo = true;
    std::deque<std::string> m_captured;
};

}  // namespace engine
