#pragma once

#include <string>

#include "platform/vehicle/vehicle_profile.h"
#include "tools/levelgen/json_writer.h"

namespace levelgen {

// "Cars/Car3" for index 2.
std::string carPath(std::size_t index);

// A vehicle as the drive controller and the interaction handlers expect it: the body with its
// rigid body, hull collider, drive controller, the player's input and the handlers (pads,
// coins, boxes, finish and fail; dents; bonus scores); the in-vehicle view as its first child
// (hidden), the four wheels by name, the guide arrow riding above the roof, the finish camera
// (hidden) and the point the chase camera follows.
// A level's car carries the guide arrow with the checkpoint handler; free drive's has none.
enum class CarUse { Level, FreeDrive };
Json buildCar(const engine::VehicleProfile& profile, std::size_t index, CarUse use = CarUse::Level);

// The four wheels by name ("WheelFL", "WheelFR", "WheelRL", "WheelRR") where the profile's
// body puts them, as children of `car`.
void addWheels(Json& car, const engine::VehicleProfile& profile);

// The chase camera "OutSideCamera" following the vehicles' follow points, with the point the
// collected coins fly to in front of its lens, by the coin counter.
Json buildChaseCamera(std::size_t vehicles);

inline const char* const kCoinTarget = "OutSideCamera/CoinTarget";

}  // namespace levelgen
