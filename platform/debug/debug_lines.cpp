/*
 * Collects coloured lines for the current frame only. Both adding and reading compare the stored
 * frame number with the clock and drop stale lines first.
 */
#include "platform/debug/debug_lines.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace engine {

void DebugLines::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) m_lines.clear();
}

void DebugLines::line(Vec3 from, Vec3 to, Color color) {
    if (!m_enabled) return;
    if (m_time.frameCount != m_frame) {
        m_lines.clear();
        m_frame = m_time.frameCount;
    }
    m_lines.push_back({from, to, color});
}

// Clears here too, so a frame in which nothing was added does not return the previous frame's
// lines.
const std::vector<DebugLines::Line>& DebugLines::lines() const {
    if (m_time.frameCount != m_frame) {
        m_lines.clear();
        m_frame = m_time.frameCount;
    }
    return m_lines;
}

void drawDebugLine(Engine& engine, Vec3 from, Vec3 to, Color color) {
    if (auto* lines = engine.service<DebugLines>()) lines->line(from, to, color);
}

}  // namespace engine
