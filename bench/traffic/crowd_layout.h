#pragma once

// The crowd scene of the traffic benchmark, as data: 200 waypoint vehicles on one looping
// route of 8 waypoints with a "signal" volume on each, driving in platoons close enough that
// the vehicles behind keep braking for the ones ahead, on a ground plane among buildings and
// barriers. crowd.json is written from this (bench_traffic --write-scene).

#include <nlohmann/json.hpp>

namespace bench {

inline constexpr int kVehicles = 200;
inline constexpr int kPlatoons = 40;
inline constexpr float kPlatoonGap = 9;  // centre to centre; the one behind sees the one ahead

nlohmann::json crowdScene();

}  // namespace bench
