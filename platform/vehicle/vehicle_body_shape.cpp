#include "platform/vehicle/vehicle_body_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kArchMargin = 0.04f;    // m between a tyre at the top of its travel and its arch
constexpr float kFenderSkin = 0.05f;    // m of body over an arch's top
constexpr float kCrown = 0.03f;         // m the bonnet and roof rise to the centre line
constexpr float kFenderFall = 8;        // how steeply the fenders fall off inwards, per metre²
constexpr float kEndSquareness = 2.2f;  // plan of the ends: 2 round, larger squarer
constexpr float kBedDepth = 0.55f;      // share of the body's height the bed goes down
constexpr float kBedTailgate = 0.12f;   // m of body behind the bed

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

BodyShape::BodyShape(const VehicleProfile& profile)
    : m_body(profile.body),
      m_halfL(profile.body.length * 0.5f),
      m_halfW(profile.body.width * 0.5f),
      m_wheelRise(wheelRise(profile.handling)),
      m_archRadius(profile.body.wheelRadius + m_wheelRise + kArchMargin) {
    const VehicleBody& b = m_body;
    const float wheelInside = b.track * 0.5f - b.wheelWidth * 0.5f;
    // Kept inside the shoulder, so a cross-section never folds over itself even for wheels
    // standing out of the body.
    m_fenderInner = std::clamp(wheelInside - 0.03f, 0.2f * m_halfW, shoulderX() - 0.1f);
    m_wellInner = std::clamp(wheelInside - 0.12f, 0.1f * m_halfW, m_fenderInner);
    m_bedFrom = -m_halfL + kBedTailgate;  // the profile checks the bed stops short of the cabin
    m_bedTo = m_bedFrom + b.bedLength;
}

float BodyShape::topLine(float z) const {
    const VehicleBody& b = m_body;
    float y = waist();
    if (b.noseLength > 0 && z > m_halfL - b.noseLength)
        y -= b.noseDrop * smooth((z - (m_halfL - b.noseLength)) / b.noseLength);
    if (b.tailLength > 0 && z < -m_halfL + b.tailLength)
        y -= b.tailDrop * smooth((-m_halfL + b.tailLength - z) / b.tailLength);
    return y;
}

float BodyShape::archHeight(float z) const {
    float y = sill();
    for (float axle : {m_body.wheelbase * 0.5f, -m_body.wheelbase * 0.5f}) {
        float dz = z - axle;
        if (std::abs(dz) >= m_archRadius) continue;
        // Round about the resting axle, so the tyre clears it all along its travel.
        y = std::max(y, m_body.wheelRadius + std::sqrt(m_archRadius * m_archRadius - dz * dz));
    }
    return y;
}

float BodyShape::topAt(float z, float x) const {
    const float edge = std::max(shoulderX(), 1e-3f);
    const float across = std::clamp(std::abs(x) / edge, 0.0f, 1.0f);
    float y = topLine(z) + kCrown * (1 - across * across);
    const float arch = archHeight(z);
    if (arch > sill()) {
        float in = std::max(0.0f, m_fenderInner - std::abs(x));
        y = std::max(y, arch + kFenderSkin - kFenderFall * in * in);
    }
    return y;
}

bool BodyShape::inBed(float z) const {
    return m_body.bedLength > 0 && z >= m_bedFrom && z <= m_bedTo;
}

float BodyShape::bedFloor(float z) const {
    if (!inBed(z)) return topAt(z, 0);
    return std::max(topLine(z) - kBedDepth * m_body.height, archHeight(z) + kFenderSkin);
}

float BodyShape::capDepth(bool front, float across, float y) const {
    const float round = front ? kFrontRound : kRearRound;
    across = std::clamp(across, 0.0f, 1.0f);
    float plan = std::pow(1 - std::pow(across, kEndSquareness), 1 / kEndSquareness);
    // The upper body leans back from the bumper's line, more towards the top.
    float up = std::clamp((y - sill()) / std::max(1e-3f, waist() - sill()), 0.0f, 1.0f);
    return round * plan * (1 - 0.2f * up * up);
}

}  // namespace engine
