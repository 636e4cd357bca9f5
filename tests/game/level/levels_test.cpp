/*
 * Has the autopilot drive every pairing of ten levels and six vehicles, each as a test of its own,
 * and checks the result that driveLevel hands back. The drives are built by nested loops and named
 * by level and vehicle, and each test prints a summary before its checks, so the figures are there
 * for a failed drive too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

struct Drive {
    int level;
    int vehicle;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Drive's namespace;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const Drive& d, std::ostream* out) {
    *out << "level " << d.level << ", vehicle " << d.vehicle;
}

// Names must be unique and hold only letters, digits and underscores: {3, 2} becomes
// "Level3Vehicle2".
std::string driveName(const ::testing::TestParamInfo<Drive>& info) {
    return "Level" + std::to_string(info.param.level) + "Vehicle" +
           std::to_string(info.param.vehicle);
}

class EveryLevel : public ::testing::TestWithParam<Drive> {};

// The autopilot drives each level from the spawn through every checkpoint to the finish with
// at least 15% of the budget left, headless at 1/60 s frames, faster than real time; the level
// stores its completion with the coins it collected on the way.
TEST_P(EveryLevel, TheAutopilotFinishesWithinTheBudget) {
    const Drive d = GetParam();
    DriveResult r = driveLevel(TEST_CONTENT_DIR, {d.level, d.vehicle, 0, 0, nullptr});
    // With an error there is no drive to judge, so the test stops here instead of failing every
    // check below.
    ASSERT_TRUE(r.error.empty()) << r.error;
    std::printf(
        "level %2d  vehicle %d  %5.1f s left of %3.0f s (%2.0f%%)  checkpoints %d/%d  resets %d  "
        "coins %d/%d  score %d  %s\n",
        d.level, d.vehicle, r.timeLeft, r.budget, r.shareLeft() * 100, r.checkpoints,
        r.checkpointCount, r.resets, r.coins, r.coinsOnLevel, r.score, r.outcome.c_str());
    for (std::size_t k = 0; k < r.leftAtCheckpoints.size(); ++k)
        std::printf("    checkpoint %zu reached with %.1f s left\n", k + 1, r.leftAtCheckpoints[k]);
    EXPECT_TRUE(r.reachedEnd) << "stopped " << r.distance << " m along the line of " << r.lineLength
                              << " m, at " << r.lastPosition.x << " " << r.lastPosition.y << " "
                              << r.lastPosition.z;
    EXPECT_EQ(r.checkpoints, r.checkpointCount);
    EXPECT_EQ(r.gameCheckpoints, r.checkpointCount) << "the checkpoint handler counted them too";
    EXPECT_EQ(r.outcome, "LevelComplete");
    EXPECT_GT(r.coins, 0) << "of " << r.coinsOnLevel << " on the level";
    // Two for each coin and 150 on top: 12 coins earn 174.
    EXPECT_EQ(r.earning, r.coins * 2 + 150);
    // The record holds whole seconds, so it may differ from the exact time by a fraction of one.
    EXPECT_NEAR(r.storedTime, r.timeLeft, 1.0f) << "whole seconds left";
    // On a budget of 77 s this asks for at least 11.55 s left.
    EXPECT_GE(r.shareLeft(), 0.15f) << r.timeLeft << " s left of " << r.budget;
    EXPECT_EQ(r.endLines.size(), 1u) << "one line for the end point";
    EXPECT_EQ(r.faults, 0) << "a hook ended on an empty reference or an error";
}

std::vector<Drive> drives() {
    std::vector<Drive> all;
    for (int vehicle = 1; vehicle <= 6; ++vehicle)
        for (int level = 1; level <= 10; ++level) all.push_back({level, vehicle});
    return all;
}

INSTANTIATE_TEST_SUITE_P(GamePlay, EveryLevel, ::testing::ValuesIn(drives()), driveName);

}  // namespace
}  // namespace game::test
