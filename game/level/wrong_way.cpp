#include "game/level/wrong_way.h"

#include <algorithm>
#include <cmath>

#include "game/level/hud_camera_script.h"
#include "game/level/route_plan.h"

namespace game {

namespace {
constexpr std::size_t kWindow = 40;  // segments looked through past the last fix
constexpr float kFarOff = 15;        // metres from the line that send the search over all of it
}  // namespace

bool WrongWayWatch::update(float offDegrees, float seconds) {
    if (offDegrees <= limit) {
        m_off = 0;
        return false;
    }
    m_off += seconds;
    return m_off >= hold;
}

void WrongWay::describe(ComponentTable<WrongWay>& t) { t.field("banner", &WrongWay::banner); }

void WrongWay::onStart() { show(false); }

void WrongWay::show(bool shown) {
    if (banner->activeSelf() != shown) banner->setActive(shown);
}

void WrongWay::onUpdate() {
    HudCameraScript* level = HudCameraScript::instance.get();
    const LevelInfo* info = level ? level->activeLevel() : nullptr;
    const AutopilotRoute* route = info ? levelRoute(*info) : nullptr;
    const bool driving = level && level->target && level->controls &&
                         level->controls->activeSelf() && !level->driveOver();
    if (!driving || !route) {
        watch.reset();
        show(false);
        return;
    }
    const Transform& car = *level->target;
    // Looked for near where the car was, as a car does not jump along the line; over the
    // whole line at first and whenever that finds it far off (a car moved by the lift).
    if (!m_line) m_line.emplace(route->points, 1.0f);
    if (m_line->empty()) return;
    RoutePlan::Fix fix;
    if (m_segment) fix = m_line->locate(car.position(), *m_segment, kWindow);
    if (!m_segment || fix.offset > kFarOff)
        fix = m_line->locate(car.position(), 0, route->points.size());
    m_segment = fix.segment;
    const auto way = m_line->headingAt(fix.distance);
    Vec3 heading = car.forward();
    heading.y = 0;
    if (!way || glm::length(heading) < 1e-4f) return;
    const float cosine = std::clamp(glm::dot(glm::normalize(heading), *way), -1.0f, 1.0f);
    show(watch.update(glm::degrees(std::acos(cosine)), time().deltaTime));
}

}  // namespace game
