/*
 * Shows a banner while the player's car keeps facing away from the route's direction. Each frame
 * of an active drive, onUpdate gets the car's place on the route from m_tracker, measures the
 * level angle between the car's nose and the route there, and lets WrongWayWatch decide whether it
 * has lasted long enough.
 */
#include "game/level/wrong_way.h"

#include <algorithm>
#include <cmath>

#include "game/level/hud_camera_script.h"
#include "game/level/route_plan.h"

namespace game {

bool WrongWayWatch::update(float offDegrees, float seconds) {
    // One update within the limit clears the whole count, so only an unbroken spell reaches hold.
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
    if (!m_line) m_line.emplace(route->points, 1.0f);
    if (m_line->empty()) return;
    const RoutePlan::Fix fix = m_tracker.follow(*m_line, car.position());
    const auto way = m_line->headingAt(fix.distance);
    Vec3 heading = car.forward();
    heading.y = 0;
    // With no usable direction, such as a car pointing straight up, banner and count stay as they
    // were.
    if (!way || glm::length(heading) < 1e-4f) return;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(glm::normalize(heading), *way), -1.0f, 1.0f);
    show(watch.update(glm::degrees(std::acos(cosine)), time().deltaTime));
}

}  // namespace game
