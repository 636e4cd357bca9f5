#include "platform/core/log.h"

#include <stdio.h>  // flockfile, which <cstdio> need not declare

#include <algorithm>

namespace engine {

Log::Log() = default;

Log::~Log() {
    if (m_file) std::fclose(m_file);
}

void Log::write(std::string_view line) {
    std::lock_guard lock(m_mutex);
    if (m_echo) {
        // Held across both parts: a line written to stderr by other code (which takes the
        // stream's lock too) then cannot land between the text and its line end.
        flockfile(stderr);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        funlockfile(stderr);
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

std::size_t Log::capturedCount() const {
    std::lock_guard lock(m_mutex);
    return m_captured.size();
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
