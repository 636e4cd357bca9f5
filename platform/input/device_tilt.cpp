#include "platform/input/device_tilt.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kRadiansPerDegree = 3.14159265358979f / 180;
}  // namespace

float tiltSteering(float betaDegrees, float gammaDegrees, float screenAngleDegrees) {
    if (!std::isfinite(betaDegrees) || !std::isfinite(gammaDegrees) ||
        !std::isfinite(screenAngleDegrees))
        return 0;
    const float beta = betaDegrees * kRadiansPerDegree;
    const float gamma = gammaDegrees * kRadiansPerDegree;
    const float screen = screenAngleDegrees * kRadiansPerDegree;
    // Gravity in the device's frame (x to the right of the upright device, y to its top).
    const float downX = std::sin(gamma) * std::cos(beta);
    const float downY = -std::sin(beta);
    // The picture's rightward direction in that frame: turned the other way from the screen.
    const float rightX = std::cos(screen);
    const float rightY = -std::sin(screen);
    const float lean = std::asin(std::clamp(downX * rightX + downY * rightY, -1.0f, 1.0f));
    const float leanDegrees = lean / kRadiansPerDegree;
    if (std::abs(leanDegrees) <= kTiltDeadZoneDegrees) return 0;
    const float beyond = std::abs(leanDegrees) - kTiltDeadZoneDegrees;
    const float steer = std::min(beyond / (kTiltFullLockDegrees - kTiltDeadZoneDegrees), 1.0f);
    return leanDegrees < 0 ? -steer : steer;
}

}  // namespace engine
