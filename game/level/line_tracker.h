#pragma once

#include <cstddef>
#include <optional>

#include "game/level/route_plan.h"

namespace game {

// Follows a car along a driving line from frame to frame: looked for near where it was, as a
// car does not jump along its line; over the whole line at first and whenever that finds it
// far off (a car moved by the lift).
class LineTracker {
  public:
    RoutePlan::Fix follow(const RoutePlan& line, engine::Vec3 position);
    void reset() { m_segment.reset(); }

  private:
    std::optional<std::size_t> m_segment;  // where the car was on the line last frame
};

}  // namespace game
