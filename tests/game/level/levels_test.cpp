#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "game/traffic/way_points_driver.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

struct Drive {
    int level;
    int vehicle;
};

void PrintTo(const Drive& d, std::ostream* out) { *out << "level " << d.level << ", vehicle " << d.vehicle; }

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
    EXPECT_EQ(r.earning, r.coins * 2 + 150);
    EXPECT_NEAR(r.storedTime, r.timeLeft, 1.0f) << "whole seconds left";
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

// Level 1's traffic laps its own loop beside the start: the cars queue behind the trucks held
// at the crossing gate, and move on once it lifts, all while the level is driven.
TEST(Traffic, QueuesAtTheGateAndMovesOnWhileTheLevelIsDriven) {
    int stops = 0, goes = 0, signals = 0;
    bool stopped = false;
    int lastIndex = -1;
    DriveOptions options{1, 1, 0, 0, nullptr};
    options.afterFrame = [&](engine::Engine& engine, const Autopilot&,
                             const engine::DriveController&) {
        engine::GameObject* car = engine.scene().find("Levels/Level1/Traffic/Car1");
        if (!car) return;
        const auto* driver = car->getComponent<WayPointsDriver>();
        if (driver->waypointIndex() != lastIndex) ++signals;
        lastIndex = driver->waypointIndex();
        if (!stopped && driver->speed() == 0 && signals > 1) {
            stopped = true;
            ++stops;
        } else if (stopped && driver->speed() > 5) {
            stopped = false;
            ++goes;
        }
    };
    DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.outcome, "LevelComplete");
    EXPECT_GE(stops, 1) << "the car waited behind the truck at the gate";
    EXPECT_GE(goes, 1) << "and went on";
    EXPECT_GT(signals, 10) << "round its route";
    EXPECT_EQ(r.faults, 0);
}

// A waypoint vehicle standing on the line: the autopilot stops short of it without touching
// it, waits, and drives on to the finish once it has gone.
TEST(Traffic, TheAutopilotStopsShortOfAVehicleInItsWayAndGoesOnWhenItLeaves) {
    engine::GameObject* blocker = nullptr;
    float closest = 1e9f;
    int waited = 0;
    bool placed = false, cleared = false;
    DriveOptions options{1, 1, 0, 0, nullptr};
    options.afterFrame = [&](engine::Engine& engine, const Autopilot& autopilot,
                             const engine::DriveController& drive) {
        const engine::Transform& car = drive.transform();
        if (!placed && autopilot.driving() && autopilot.distanceAlongLine() > 5) {
            placed = true;
            blocker = &engine.scene().createObject("Blocker");
            // Standing on the deck (level 1 starts at height 30), as the traffic does.
            engine::Vec3 at = car.position() + car.forward() * 50.0f;
            blocker->transform().setPositionAndRotation({at.x, 30, at.z}, car.rotation());
            auto& body = blocker->addComponent<engine::Rigidbody>();
            body.isKinematic = true;
            body.useGravity = false;
            auto& box = blocker->addComponent<engine::BoxCollider>();
            box.size = {2, 1.5f, 4};
            box.center = {0, 0.75f, 0};
        }
        if (!blocker || cleared) return;
        closest = std::min(closest, glm::length(blocker->transform().position() - car.position()));
        if (closest < 16) ++waited;
        if (waited > 240) {  // four seconds held up: the way clears
            engine.scene().destroy(*blocker);
            cleared = true;
        }
    };
    DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(cleared) << "it came up to the blocker";
    EXPECT_GT(closest, 2 + 2.4f + 2.0f) << "stopped clear: its nose and the blocker's tail apart";
    EXPECT_EQ(r.outcome, "LevelComplete");
}

// A car that leaves level 1's deck over its edge falls into the fall-out zone under the track:
// the crash is stored and "Game Over" loads at once, without the level's own result panel.
TEST(FallOut, ACarOffTheEdgeOfLevelOneCrashesIntoGameOver) {
    bool pushed = false;
    DriveOptions options{1, 1, 0, 0, nullptr};
    options.afterFrame = [&](engine::Engine& engine, const Autopilot& autopilot,
                             const engine::DriveController&) {
        if (pushed || !autopilot.driving() || autopilot.distanceAlongLine() < 30) return;
        pushed = true;
        // Over the rail and past the deck's right edge, still heading out.
        engine::GameObject& car = *engine.scene().findFirst<HudCameraScript>()->Loader;
        engine::Transform& pose = car.transform();
        pose.setPosition(pose.position() + pose.right() * 11.0f + engine::Vec3(0, 1, 0));
        car.getComponent<engine::Rigidbody>()->setVelocity(pose.right() * 6.0f +
                                                           pose.forward() * 10.0f);
    };
    DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(pushed);
    EXPECT_EQ(r.outcome, "Crash");
    EXPECT_EQ(r.earning, 0);
    EXPECT_EQ(r.storedTime, 0);
    EXPECT_EQ(r.lastScene, "Game Over");
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "okie"), r.lines.end());
    EXPECT_EQ(r.faults, 0);
}

}  // namespace
}  // namespace game::test
