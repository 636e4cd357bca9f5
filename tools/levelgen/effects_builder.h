#pragma once

#include "platform/vehicle/vehicle_profile.h"
#include "tools/levelgen/json_writer.h"

namespace levelgen {

// The car's effects: the VehicleEffects component on `car` and the emitters and skid marks
// it drives as children ("Smoke", "Dust", "Sparks", "Boost", "Burst", "Sparkle",
// "SkidMarks"), placed where the profile's body puts the rear axle, the tail and the roof.
void addEffects(Json& car, const engine::VehicleProfile& profile, const std::string& carPath);

}  // namespace levelgen
