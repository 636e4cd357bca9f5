#include "platform/core/log.h"

#include <algorithm>

namespace engine {

Log::Log() = default;

Log::~Log() {
    if (m_file) std::fclose(m_file);
}

void Log::write(std::string_view line) {
    std::lock_guard lock(m_mutex);
    if (m_echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (m_file) {
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fputc('\n', m_file);
        std::fflush(m_file);
    }
    if (m_captured.size() == kCapturedLines) m_captured.pop_front();
    m_captured.emplace_back(line);
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    if (m_file) std::fclose(m_file);
    m_file = f;
    return true;
}

void Log::setEchoToStderr(bool echo) {
    std::lock_guard lock(m_mutex);
    m_echo = echo;
}

std::vector<std::string> Log::captured() const {
    std::lock_guard lock(m_mutex);
    return {m_captured.begin(), m_captured.end()};
}

bool Log::contains(std::string_view line) const {
    std::lock_guard lock(m_mutex);
    return std::find(m_captured.begin(), m_captured.end(), line) != m_captured.end();
}

void Log::clearCaptured() {
    std::lock_guard lock(m_mutex);
    m_captured.clear();
}

}  // namespace engine
