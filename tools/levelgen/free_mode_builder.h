#pragma once

#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/vehicle/vehicle_profile.h"
#include "tools/levelgen/json_writer.h"

namespace levelgen {

// The free driver's object; the buttons go through it.
inline const char* const kFreeDriver = "FreeDrive";

// The whole "FreeMode" scene: free drive's manager with its music and the drone camera it
// carries along, the chase camera, the vehicles in garage order (hidden), the start pose, an
// open map to drive (a large ground inside walls, ramps, kickers, a jump, a table-top, a
// banked bowl, boxes to smash, coins to collect and force pads, and the finish gate), and its
// screen (coins and score, driving controls, camera, lift, pause with restart and menu, skip
// with its confirmation, the drone view's frame, the loading overlay).
Json buildFreeModeScene(const std::vector<engine::VehicleProfile>& vehicles);

// Reads the garage from `contentDir` and returns the text of the scene.
engine::Result<std::string> generateFreeMode(const std::string& contentDir);

}  // namespace levelgen
