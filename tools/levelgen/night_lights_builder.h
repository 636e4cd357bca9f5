#pragma once

#include <string>

#include "platform/vehicle/vehicle_profile.h"
#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/track.h"

namespace levelgen {

// What a night drive adds to a car, a traffic vehicle and a track, each under an object whose
// NightLights component shows it only at night (so a day drive draws none of it).

// The player's car: the headlights' pool on the road ahead of the front bumper, as wide as the
// lamps stand apart, and the tail lamps' red glow on the road behind, brighter while the car
// at `carPath` brakes.
Json carNightLights(const engine::VehicleBody& body, const std::string& carPath);

// A traffic vehicle of the box shapes the traffic builder gives it: glowing head and tail
// lamps and a small pool ahead.
Json trafficNightLights(bool truck);

// Glowing studs along both edges of every deck piece and amber reflectors along the rails.
Json roadMarkers(const Track& track);

}  // namespace levelgen
