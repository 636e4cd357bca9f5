#include "game/level/line_tracker.h"

namespace game {

namespace {
constexpr std::size_t kWindow = 40;  // segments looked through past the last fix
constexpr float kFarOff = 15;        // metres from the line that send the search over all of it
constexpr std::size_t kWholeLine = static_cast<std::size_t>(-1) / 2;
}  // namespace

RoutePlan::Fix LineTracker::follow(const RoutePlan& line, engine::Vec3 position) {
    RoutePlan::Fix fix;
    if (m_segment) fix = line.locate(position, *m_segment, kWindow);
    if (!m_segment || fix.offset > kFarOff) fix = line.locate(position, 0, kWholeLine);
    m_segment = fix.segment;
    return fix;
}

}  // namespace game
