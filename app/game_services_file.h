#pragma once

#include <string>

#include "game/ads/game_service_ids.h"
#include "platform/core/result.h"
#include "platform/services/game_services.h"

namespace game {

inline constexpr const char* kGameServicesFile = "game_services.json";

// The deployment settings of the game-services facility, from content/game_services.json:
// what the facility holds (two achievements and a leaderboard, with their identifiers, names
// and descriptions) and the game's identifiers for them.
struct GameServicesSettings {
    engine::GameServicesCatalog catalog;
    GameServiceIds ids;
};

// Every field is checked: a missing or unknown one, or an empty or repeated identifier, is
// refused with a message naming the file and
// the field (`game_services.json: achievements.achievement_levels_finished.id: ...`).
engine::Result<GameServicesSettings> readGameServicesFile(const std::string& contentDir);
engine::Result<GameServicesSettings> parseGameServicesSettings(const std::string& text);

}  // namespace game
