/*
 * Keeps each level's bests in the preferences and turns the best time into stars. The finish count
 * tells whether the other two values mean anything, so both recording and rating look at it first.
 */
#include "game/level/level_records.h"

#include <limits>

#include "game/level/saved_progress.h"
#include "platform/store/prefs.h"

namespace game {

LevelBest readLevelBest(const engine::Prefs& prefs, int level) {
    return {prefs.getInt(saved::finishedKey(level)), prefs.getInt(saved::bestTimeKey(level)),
            prefs.getInt(saved::bestCoinsKey(level))};
}

RunVerdict recordFinishedRun(engine::Prefs& prefs, int level, std::int32_t timeLeft,
                             std::int32_t coins) {
    const LevelBest before = readLevelBest(prefs, level);
    const bool first = before.finished <= 0;
    // A tie beats nothing, so the earlier drive stays the best. A first finish wins both, even
    // with 0 seconds and 0 coins.
    RunVerdict verdict{first || timeLeft > before.timeLeft, first || coins > before.coins};
    if (verdict.bestTime) prefs.setInt(saved::bestTimeKey(level), timeLeft);
    if (verdict.bestCoins) prefs.setInt(saved::bestCoinsKey(level), coins);
    // Written last: a drive counted is one whose bests are already stored.
    const bool full = before.finished == std::numeric_limits<std::int32_t>::max();
    prefs.setInt(saved::finishedKey(level), first ? 1 : before.finished + (full ? 0 : 1));
    return verdict;
}

int starsFor(const LevelBest& best, float budgetSeconds) {
    if (best.finished <= 0) return 0;
    if (budgetSeconds <= 0) return 1;
    // With a budget of 60, 24 seconds left is 0.4 and three stars, 15 is 0.25 and two.
    const float share = static_cast<float>(best.timeLeft) / budgetSeconds;
    if (share >= kThreeStarShare) return 3;
    if (share >= kTwoStarShare) return 2;
    return 1;
}

}  // namespace game
