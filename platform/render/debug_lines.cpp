#include "platform/render/debug_lines.h"

#include <algorithm>

namespace engine {

void DebugLines::line(Vec3 from, Vec3 to, Color color, float seconds) {
    m_lines.push_back({from, to, color, m_now + std::max(0.0f, seconds)});
}

void DebugLines::expire(double now) {
    // Lines drawn in the next frame count from the end of this one.
    std::erase_if(m_lines, [now](const Line& l) { return l.until < now; });
    m_now = now;
}

}  // namespace engine
