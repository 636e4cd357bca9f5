#pragma once

#include <string>

namespace game {

// The identifiers the game-services facility issued for this game: two achievements and one
// leaderboard. Deployment settings, read at start-up; reached through
// `engine().service<GameServiceIds>()`.
struct GameServiceIds {
    std::string achievement_level_1_completed;
    std::string achievement_levels_finished;
    std::string leaderboard_score;
};

}  // namespace game
