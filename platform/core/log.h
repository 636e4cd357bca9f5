#pragma once

#include <cstdio>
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

    // Lines written since the start or the last clearCaptured().
    std::vector<std::string> captured() const;
    bool contains(std::string_view line) const;
    void clearCaptured();

  private:
    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    bool m_echo = true;
    std::vector<std::string> m_captured;
};

}  // namespace engine
