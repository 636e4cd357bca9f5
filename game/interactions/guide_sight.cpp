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
    if (la < kTiny || lb < kTiny) return 180;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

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
    // The part of the way to the viewer across the arrow's line is where its face should look.
    Vec3 toViewer = viewer - from;
    Vec3 across = toViewer - way * glm::dot(toViewer, way);
    Vec3 up = engine::kWorldUp;
    if (glm::length(across) > kTiny) {
        across = glm::normalize(across);
        const float tilt = std::min(maxTilt, degreesBetween(engine::kWorldUp, across));
        // Turn the world's up about the arrow's line, towards the viewer's side, by `tilt`.
        Vec3 axis = glm::cross(engine::kWorldUp, across);
        if (glm::length(axis) > kTiny) {
            axis = glm::normalize(axis);
            up = glm::normalize(glm::angleAxis(glm::radians(tilt), axis) * engine::kWorldUp);
        }
    }
    return engine::lookRotation(way, up);
}

}  // namespace game
