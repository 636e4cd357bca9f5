/*
 * Pure geometry for the guide arrow: one test of whether the target is plainly ahead, and two
 * rotations, one for the arrow in the world and one for the HUD. Nothing is stored between calls,
 * and angles go in and out of the helpers in degrees.
 */
#include "game/interactions/guide_sight.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using engine::Vec3;

constexpr float kTiny = 1e-4f;

Vec3 level(Vec3 v) { return {v.x, 0, v.z}; }

float degreesBetween(Vec3 a, Vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    // A vector too short to have a direction counts as fully opposite, so it fails the default 30
    // and 22 degree limits.
    if (la < kTiny || lb < kTiny) return 180;
    // Rounding can push the cosine just past 1, where acos would return NaN; the clamp prevents
    // that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Zero along +z and 90 along +x.
float headingOf(Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

}  // namespace

bool aheadInView(const GuideSight& s, const PlainViewLimits& limits) {
    const Vec3 fromCar = s.target - s.carPosition;
    if (glm::length(fromCar) > limits.distance) return false;
    if (degreesBetween(level(s.carForward), level(fromCar)) > limits.carAngle) return false;
    return degreesBetween(s.cameraForward, s.target - s.cameraPosition) <= limits.cameraAngle;
}

engine::Quat guideRotation(Vec3 from, Vec3 target, Vec3 viewer, float maxTilt) {
    Vec3 way = level(target - from);
    if (glm::length(way) < kTiny) way = engine::kForward;
    way = glm::normalize(way);
    // The face turns from straight up towards the viewer, as far as the tilt allows; the
    // arrow then lies in that face, pointing as nearly along the way as it can.
    Vec3 up = engine::kWorldUp;
    const Vec3 toViewer = viewer - from;
    const Vec3 axis = glm::cross(engine::kWorldUp, toViewer);
    if (glm::length(axis) > kTiny) {
        // With maxTilt 60, a viewer 80 degrees from straight up gives 60, and one at 40 gives 40,
        // facing the viewer exactly.
        const float tilt = std::min(maxTilt, degreesBetween(engine::kWorldUp, toViewer));
        up = glm::normalize(engine::angleAxis(tilt, glm::normalize(axis)) * engine::kWorldUp);
    }
    // Removing the part of the way along up leaves the direction lying in the tilted face.
    Vec3 forward = way - up * glm::dot(way, up);
    if (glm::length(forward) < kTiny) return engine::lookRotation(way);
    return engine::lookRotation(glm::normalize(forward), up);
}

engine::Quat hudRotation(engine::Quat view, Vec3 way, float tilt) {
    const Vec3 axis = view * engine::kForward;
    const float turn = headingOf(level(way)) - headingOf(level(axis));
    // The rightmost rotation applies first: the arrow turns on its flat plane, then the plane
    // leans, then the camera's rotation carries both.
    return view * engine::angleAxis(-tilt, engine::kRight) *
           engine::angleAxis(turn, engine::kWorldUp);
}

}  // namespace game
