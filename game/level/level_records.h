#pragma once

#include <cstdint>

namespace engine {
class Prefs;
}

namespace game {

// What the player has done best on one level, from the keys of our own in saved_progress.h.
struct LevelBest {
    std::int32_t finished = 0;  // completed drives; 0: never, and the rest means nothing
    std::int32_t timeLeft = 0;  // whole seconds the best drive left
    std::int32_t coins = 0;     // the most coins of any completed drive
};

LevelBest readLevelBest(const engine::Prefs& prefs, int level);

// What a completed drive beat: the best drive leaves the most time (the first finish always
// does), and its ghost is the one kept.
struct RunVerdict {
    bool bestTime = false;
    bool bestCoins = false;
};

// Counts a completed drive of `level` and keeps what it beat.
RunVerdict recordFinishedRun(engine::Prefs& prefs, int level, std::int32_t timeLeft,
                             std::int32_t coins);

// Stars for a level, from the share of its whole budget (the start time and every checkpoint's
// bonus) that the best drive left: none before a finish, one for finishing, two from
// kTwoStarShare, three from kThreeStarShare.
inline constexpr float kTwoStarShare = 0.20f;
inline constexpr float kThreeStarShare = 0.35f;
int starsFor(const LevelBest& best, float budgetSeconds);

}  // namespace game
