#include <gtest/gtest.h>

#include <algorithm>

#include "game/traffic/way_points_driver.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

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

// Driving level 1 past its traffic: the traffic's engines sound while the car is near the
// loop, three of its four at most, and fall silent once the car has driven on.
TEST(Traffic, EnginesSoundNearTheLoopAndAreSilentFarFromIt) {
    std::size_t most = 0;
    int framesHeard = 0;
    std::size_t heardAtEnd = 0;
    DriveOptions options{1, 1, 0, 0, nullptr};
    options.afterFrame = [&](engine::Engine& engine, const Autopilot&,
                             const engine::DriveController&) {
        auto& sound =
            dynamic_cast<engine::NullAudioBackend&>(engine.service<engine::Audio>()->backend());
        std::size_t heard = 0;
        for (const auto& voice : sound.playingNow())
            heard += voice.source.rfind("Levels/Level1/Traffic/", 0) == 0;
        most = std::max(most, heard);
        framesHeard += heard > 0;
        heardAtEnd = heard;
    };
    DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.outcome, "LevelComplete");
    EXPECT_GT(framesHeard, 60) << "a second at least beside the loop";
    EXPECT_EQ(most, 3u) << "of the level's four traffic vehicles, three sound at most";
    EXPECT_EQ(heardAtEnd, 0u) << "at the finish the loop is far behind";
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

}  // namespace
}  // namespace game::test
