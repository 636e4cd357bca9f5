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

// What a vehicle shows besides its body, as children of `car`: the glass ("Glass"), the lamps
// ("HeadlightL", "HeadlightR", "TaillightL", "TaillightR": the night's light pools and the
// brake lights find them by these names) and the four wheels ("WheelFL", "WheelFR", "WheelRL",
// "WheelRR") where the profile's body puts them.
void addBodyParts(Json& car, const engine::VehicleProfile& profile);

inline const char* const kHeadlights[2] = {"HeadlightL", "HeadlightR"};
inline const char* const kTaillights[2] = {"TaillightL", "TaillightR"};

// The chase camera "OutSideCamera" following the vehicles' follow points, with the point the
// collected coins fly to in front of its lens, by the coin counter.
Json buildChaseCamera(std::size_t vehicles);

inline const char* const kCoinTarget = "OutSideCamera/CoinTarget";

}  // namespace levelgen
