#include "game/level/level_records.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/level/saved_progress.h"
#include "platform/store/prefs.h"

namespace game::test {
namespace {

// A sequence of completed drives of one level: what each beat and what stays stored.
TEST(LevelRecords, EachFinishKeepsWhatItBeat) {
    struct Step {
        const char* name;
        std::int32_t timeLeft, coins;
        bool bestTime, bestCoins;
        std::int32_t storedTime, storedCoins;
    };
    const Step steps[] = {
        // the first finish is the best, even leaving no time and no coins
        {"first", 0, 0, true, true, 0, 0},
        // more time and more coins
        {"better", 20, 5, true, true, 20, 5},
        // a tie on time is no new best; more coins still count
        {"tie", 20, 9, false, true, 20, 9},
        // more time with fewer coins: the best drive is the fastest, the coins stay the most
        {"faster", 31, 2, true, false, 31, 9},
        // worse in both: nothing changes but the count
        {"worse", 3, 1, false, false, 31, 9},
    };
    auto prefs = engine::makeMemoryPrefs();
    int finished = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const RunVerdict v = recordFinishedRun(*prefs, 4, s.timeLeft, s.coins);
        EXPECT_EQ(v.bestTime, s.bestTime);
        EXPECT_EQ(v.bestCoins, s.bestCoins);
        const LevelBest b = readLevelBest(*prefs, 4);
        EXPECT_EQ(b.finished, ++finished);
        EXPECT_EQ(b.timeLeft, s.storedTime);
        EXPECT_EQ(b.coins, s.storedCoins);
    }
    // Other levels are untouched, and the keys are ours alone: none of the design's is written.
    EXPECT_EQ(readLevelBest(*prefs, 3).finished, 0);
    std::vector<std::string> keys;
    for (const auto& e : prefs->entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"BestCoins4", "BestTime4", "Finished4"}));
}

TEST(LevelRecords, TheCountOfFinishesStopsAtItsLimit) {
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt(saved::finishedKey(2), std::numeric_limits<std::int32_t>::max());
    (void)recordFinishedRun(*prefs, 2, 10, 1);
    EXPECT_EQ(prefs->getInt(saved::finishedKey(2)), std::numeric_limits<std::int32_t>::max());
}

TEST(LevelRecords, StarsFollowTheShareOfTheBudgetLeft) {
    struct Case {
        const char* name;
        LevelBest best;
        float budget;
        int stars;
    };
    const Case cases[] = {
        {"never finished", {0, 90, 10}, 100, 0},
        {"finished with nothing left", {1, 0, 0}, 100, 1},
        {"just under a fifth", {1, 19, 0}, 100, 1},
        {"a fifth", {3, 20, 0}, 100, 2},
        {"just under 35%", {1, 34, 0}, 100, 2},
        {"35%", {1, 35, 0}, 100, 3},
        // level 1's budget (47 s and one checkpoint) and the autopilot's 29 s left
        {"level 1 autopilot", {1, 29, 12}, 77, 3},
        // a content budget of 0 must not divide: finishing still earns its star
        {"no budget", {1, 5, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(starsFor(c.best, c.budget), c.stars);
    }
}

}  // namespace
}  // namespace game::test
