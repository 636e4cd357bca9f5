/*
 * Turns the driven car's speed and position into a km/h label and a bar fill, once per frame.
 * onUpdate pulls the car and level from the HudCameraScript instance and keeps a route plan for as
 * long as the level pointer stays the same. The tracker's distance along that plan, divided by its
 * length, becomes the bar's share.
 */
#include "game/level/drive_gauges.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level/hud_camera_script.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/drive_controller.h"

namespace game {

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
}  // namespace

void DriveGauges::describe(ComponentTable<DriveGauges>& t) {
    t.field("speedLabel", &DriveGauges::speedLabel);
    t.field("progressFill", &DriveGauges::progressFill);
}

void DriveGauges::onStart() {
    showSpeed(0);
    showShare(0);
}

void DriveGauges::showSpeed(int kmh) {
    // m_shownSpeed starts at -1, so the 0 from onStart still reaches the label; later repeats
    // build no string.
    if (kmh == m_shownSpeed) return;
    m_shownSpeed = kmh;
    speedLabel->setText(std::to_string(kmh));
}

void DriveGauges::showShare(float value) {
    RectTransform& fill = *progressFill;
    if (fill.anchorMax.x != value) fill.anchorMax.x = value;
}

void DriveGauges::onUpdate() {
    HudCameraScript* level = HudCameraScript::instance.get();
    const LevelInfo* info = level ? level->activeLevel() : nullptr;
    GameObject* car = level ? level->Loader.get() : nullptr;
    if (!info || !car) return;
    const auto* drive = car->getComponent<DriveController>();
    float speed = drive ? std::abs(drive->forwardSpeed()) : 0;
    // Reversing at -10 m/s counts as 10 and shows 36.
    showSpeed(static_cast<int>(std::lround(speed * kKmhPerMetrePerSecond)));

    if (info != m_level) {
        m_level = info;
        m_tracker.reset();
        const AutopilotRoute* route = levelRoute(*info);
        if (route) {
            m_line.emplace(route->points, 1.0f);
        } else {
            m_line.reset();
        }
    }
    if (!m_line || m_line->empty()) return;
    const RoutePlan::Fix fix = m_tracker.follow(*m_line, car->transform().position());
    const float length = m_line->length();
    // 50 along a line of 200 gives 0.25; a zero length gives 0 instead of a division by zero.
    showShare(length > 0 ? std::clamp(fix.distance / length, 0.0f, 1.0f) : 0.0f);
}

}  // namespace game
