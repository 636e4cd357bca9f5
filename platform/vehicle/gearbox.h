#pragma once

namespace engine {

// The drive controller pushes with its power over the whole speed range and has no gears; the
// engine note needs some. This gearbox is made up over the vehicle's top speed: short low gears
// and long high ones, each revving from where the last one shifted up to its own top.
inline constexpr int kGearCount = 5;

struct EngineRevs {
    int gear = 1;    // 1 .. kGearCount; reversing counts as first
    float revs = 0;  // 0 at a standstill (idle) .. 1 at the top of the gear
};

// The gear and revs at `speed` m/s (either way) for a vehicle of `topSpeed` m/s.
EngineRevs revsAtSpeed(float speed, float topSpeed);

}  // namespace engine
