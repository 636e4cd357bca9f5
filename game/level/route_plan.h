#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/level/autopilot_route.h"
#include "game/level/level_info.h"
#include "platform/core/math.h"

namespace game {

// A driving line made ready for the autopilot: distances along it, and the speed the car may
// have at each point so that it can still brake down to every slower point ahead.
class RoutePlan {
  public:
    // `braking` is the deceleration (m/s²) the plan allows for slowing down ahead of slow points.
    RoutePlan(const std::vector<RoutePoint>& points, float braking);

    bool empty() const { return m_points.size() < 2; }
    float length() const { return m_distance.empty() ? 0 : m_distance.back(); }

    // Where the car is along the line: the closest point of the segments from `hint` - 2 to
    // `hint` + `window` (a car does not jump along its line), as a distance from the start.
    struct Fix {
        std::size_t segment = 0;
        float distance = 0;  // metres from the start
        float offset = 0;    // metres from the line
    };
    Fix locate(engine::Vec3 position, std::size_t hint, std::size_t window = 40) const;

    engine::Vec3 pointAt(float distance) const;
    // The way along the line at a distance, level (no climb); none where it has no length.
    std::optional<engine::Vec3> headingAt(float distance) const;
    // The planned speed at a distance: the wanted speed, lowered to what still brakes in time.
    float speedAt(float distance) const;
    // Whether the line is in the air at this distance (over a gap).
    bool airborneAt(float distance) const;

  private:
    std::size_t segmentAt(float distance) const;

    std::vector<RoutePoint> m_points;
    std::vector<float> m_distance;  // from the start to each point, metres
    std::vector<float> m_allowed;   // m/s at each point
};

// The driving line stored with a level's content (beside its end point), if it has one.
AutopilotRoute* levelRoute(const LevelInfo& level);

// The way along the line at the point of it closest to `position`, level (no climb); none
// when the line is too short to have one.
std::optional<engine::Vec3> headingAlong(const std::vector<RoutePoint>& line,
                                         engine::Vec3 position);

}  // namespace game
