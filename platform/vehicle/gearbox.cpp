#include "platform/vehicle/gearbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The top of gear g is topSpeed × (g / kGearCount)^kSpread: below 1, the low gears are shorter.
constexpr float kSpread = 0.7f;

float gearTop(int gear, float topSpeed) {
    return topSpeed * std::pow(static_cast<float>(gear) / kGearCount, kSpread);
}
}  // namespace

EngineRevs revsAtSpeed(float speed, float topSpeed) {
    const float s = std::fabs(speed);
    if (topSpeed <= 0) return {};
    int gear = 1;
    while (gear < kGearCount && s > gearTop(gear, topSpeed)) ++gear;
    return {gear, std::clamp(s / gearTop(gear, topSpeed), 0.0f, 1.0f)};
}

}  // namespace engine
