#pragma once

#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/vehicle/vehicle_profile.h"
#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/track.h"

namespace levelgen {

// The level driver's object; the buttons and the autopilot's lookups go through it.
inline const char* const kDriver = "GameManager";

// The whole "GamePlay" scene: the level driver with its audio source and the autopilot, the
// chase camera, the vehicles in garage order (hidden), one spawn object per level, the levels
// (hidden) and the driving screen.
Json buildGamePlayScene(const std::vector<LevelDescription>& levels,
                        const std::vector<Track>& tracks,
                        const std::vector<engine::VehicleProfile>& vehicles);

// Reads content/levels and the garage from `contentDir` and returns the text of
// content/scenes/GamePlay.json.
engine::Result<std::string> generateGamePlay(const std::string& contentDir);

}  // namespace levelgen
