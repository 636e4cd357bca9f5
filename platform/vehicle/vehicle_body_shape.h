#pragma once

#include "platform/core/math.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

// The outline a vehicle's body is lofted from, in the vehicle's frame (origin on the ground
// under the body's centre, +z forward, +x right), worked out once from the profile. The body
// mesh, its glass and the lamp placements all read it, so they agree on where the surface is.
class BodyShape {
  public:
    explicit BodyShape(const VehicleProfile& profile);

    const VehicleBody& body() const { return m_body; }
    float halfLength() const { return m_halfL; }
    float halfWidth() const { return m_halfW; }
    float sill() const { return m_body.groundClearance; }
    float waist() const { return m_body.groundClearance + m_body.height; }

    // The top of the body along its centre line at `z`: the waist, dropping towards the nose
    // and the tail.
    float topLine(float z) const;
    // The underside of the wheel arches at `z` (the sill where there is no arch): round over
    // each axle, roomy enough for the tyre at the top of its travel.
    float archHeight(float z) const;
    // The top of the body across it at `z` and `x` (0 on the centre line): a slight crown,
    // rising to the fenders over the wheels.
    float topAt(float z, float x) const;
    // The bed's floor at `z` for a pickup (the top elsewhere), never low enough to meet a
    // wheel.
    bool inBed(float z) const;
    float bedFloor(float z) const;
    // The x from which the fenders stand at full height over the wheels.
    float fenderInner() const { return m_fenderInner; }
    // The inner wall of the wheel wells.
    float wellInner() const { return m_wellInner; }
    // The side's outermost x at the top, where the body leans in from `halfWidth`.
    float shoulderX() const { return m_halfW * (1 - kTumblehome); }

    // The rounded ends: the main section runs from -rearStart() to frontStart(); past it the
    // body closes over `endLength` in plan. `capZ` is how far past the start a point at
    // `across` (0 on the centre line, 1 at the full width) and at height `y` lies.
    float frontStart() const { return m_halfL - kFrontRound; }
    float rearStart() const { return m_halfL - kRearRound; }
    float capDepth(bool front, float across, float y) const;

    static constexpr float kFrontRound = 0.42f;  // m of nose that rounds off in plan
    static constexpr float kRearRound = 0.32f;
    static constexpr float kTumblehome = 0.05f;  // share of the half width the sides lean in

  private:
    VehicleBody m_body;
    float m_halfL, m_halfW;
    float m_wheelRise;  // how far a wheel's centre can rise above its resting height
    float m_archRadius;
    float m_fenderInner, m_wellInner;
    float m_bedFrom, m_bedTo;
};

}  // namespace engine
