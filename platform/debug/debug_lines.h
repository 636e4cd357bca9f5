#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Engine;
struct Time;

// Lines drawn for development (ray casts, wheel contacts). Code adds lines during a frame; the
// window's renderer draws that frame's lines at its end. A line added in a later frame first
// drops the earlier frame's lines, so nobody has to clear them. Disabled (headless), it keeps
// nothing. Provided as an engine service.
class DebugLines {
  public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Color color;
    };

    explicit DebugLines(const Time& time) : m_time(time) {}

    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    void line(Vec3 from, Vec3 to, Color color);
    // The current frame's lines.
    const std::vector<Line>& lines() const;

  private:
    const Time& m_time;
    bool m_enabled = true;
    mutable std::uint64_t m_frame = 0;
    mutable std::vector<Line> m_lines;
};

// Adds a line through the engine's DebugLines service, if there is one.
void drawDebugLine(Engine& engine, Vec3 from, Vec3 to, Color color);

}  // namespace engine
