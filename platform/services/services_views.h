#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_services.h"
#include "platform/services/services_records.h"

namespace engine {

// The texts of the facility's two views, one line per entry.

// "24 Dec 2026", the UTC date of `seconds` since 1970.
std::string serviceDate(std::int64_t seconds);

// Each achievement as "Name: UNLOCKED 24 Dec 2026" or "Name: locked (description)"; `states`
// in catalogue order.
std::string achievementsText(const GameServicesCatalog& catalog,
                             const std::vector<ServicesRecords::Achievement>& states);

// The best scores ranked, the player's best marked, and a closing line with the player's best
// and its rank among `count` scores; `best` highest first.
std::string leaderboardText(const std::vector<ServicesRecords::Score>& best, std::int64_t count);

// Signed out: what the views say instead.
inline constexpr const char* kSignInNotice =
    "You are signed out of game services.\nSign in to see your achievements and the "
    "leaderboard.";

}  // namespace engine
