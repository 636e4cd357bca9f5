#pragma once

#include <vector>

#include "platform/core/math.h"

namespace engine {

// Lines that game code and facilities draw to show what they compute (ray casts, waypoint
// routes, guide directions). They show in the window when debug lines are switched on.
class DebugLines {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Color color;
        double until;  // seconds of real time since start; drawn in every frame up to it
    };

    // `seconds` of real time; 0 draws the line in the current frame only.
    void line(Vec3 from, Vec3 to, Color color = {}, float seconds = 0);
    void ray(Vec3 from, Vec3 direction, Color color = {}, float seconds = 0) {
        line(from, from + direction, color, seconds);
    }

    const std::vector<Line>& lines() const { return m_lines; }
    // Called once the frame is drawn: lines whose time is up go. `now` is real time since
    // start and becomes the time new lines count from.
    void expire(double now);

private:
    std::vector<Line> m_lines;
    double m_now = 0;
};

}  // namespace engine
