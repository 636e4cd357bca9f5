/*
 * Runs level 1 frame by frame and checks when the autopilot takes the car, when it gives it back
 * and how it recovers from a flip or a blocked way. Set-up finds the autopilot in the scene and
 * notes where the car stands. The tests then flip the runtime's autopilot switch, let simulated
 * time pass and read the results from the drive inputs, the player's input component, the
 * autopilot's counters and the captured log.
 */
#include "game/level/autopilot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"
#include "tests/game/level/level_one_fixture.h"

namespace game {
namespace {

using engine::Vec3;

class AutopilotOnLevel : public test::LevelOneFixture {
  protected:
    void SetUp() override {
        LevelOneFixture::SetUp();
        // A failed ASSERT in the base set-up only leaves that function, so without this check the
        // lines below would go on to use a car that may not be there.
        if (HasFatalFailure()) return;
        autopilot = engine().scene().findFirst<Autopilot>();
        ASSERT_NE(autopilot, nullptr);
        spawn = drive->transform().position();
    }

    // Straight-line distance from the spawn, height included, not the length of the path driven: a
    // car that comes back to its start reads near 0.
    float travelled() const { return glm::length(drive->transform().position() - spawn); }
    bool playerInputEnabled() const {
        return level->Loader->getComponent<engine::PlayerDriveInput>()->enabled();
    }
    // Counts only log lines equal to the whole text; a longer line that contains it does not
    // count.
    int logged(const std::string& line) const {
        int n = 0;
        for (const auto& l : log().captured()) n += l == line;
        return n;
    }

    Autopilot* autopilot = nullptr;
    Vec3 spawn{0, 0, 0};
};

TEST_F(AutopilotOnLevel, WaitsForTheCountdownThenTakesTheWheelFromThePlayer) {
    runtime->autopilot().on = true;
    seconds(3.5f);
    // Kept as a baseline, since the line's distance at the spawn need not be 0; only the gain from
    // here is compared with travelled().
    float waited = autopilot->distanceAlongLine();
    EXPECT_LT(travelled(), 0.2f) << "no driving while the countdown runs";
    EXPECT_FALSE(autopilot->driving());
    EXPECT_TRUE(playerInputEnabled());
    seconds(2.5f);
    EXPECT_TRUE(autopilot->driving());
    EXPECT_FALSE(playerInputEnabled())
        << "the player's mapping would overwrite the inputs every frame";
    EXPECT_GT(travelled(), 8);
    EXPECT_GT(drive->throttleInput, 0.5f);
    EXPECT_NEAR(autopilot->distanceAlongLine() - waited, travelled(), 0.5f)
        << "it keeps to its line on the first straight";
}

TEST_F(AutopilotOnLevel, OffItLeavesTheInputsToThePlayerAndHandsThemBackMidDrive) {
    // Off from the start: nothing moves the car but the player's keys.
    seconds(6);
    EXPECT_LT(travelled(), 0.2f);
    EXPECT_EQ(drive->throttleInput, 0);
    runtime->input().setKey("W", true);
    seconds(1);
    EXPECT_EQ(drive->throttleInput, 1);
    EXPECT_GT(travelled(), 1);
    runtime->input().setKey("W", false);

    // On, then off while it brakes for the first curve: the player's mapping is back, and no
    // brake is left held (the mapping never writes the brake).
    runtime->autopilot().on = true;
    while (drive->brakeInput == 0 && engine().time().time < 40) frames(1);
    // The loop above also ends at 40 s of engine time, so this tells real braking from a drive
    // that never braked.
    ASSERT_GT(drive->brakeInput, 0) << "it brakes before the first curve";
    runtime->autopilot().on = false;
    frames(2);
    EXPECT_FALSE(autopilot->driving());
    EXPECT_TRUE(playerInputEnabled());
    EXPECT_EQ(drive->brakeInput, 0);
    // W was released earlier, so the restored mapping has no key to turn into throttle.
    EXPECT_EQ(drive->throttleInput, 0);
}

TEST_F(AutopilotOnLevel, StandsAFlippedCarUpAndStillReachesTheEnd) {
    runtime->autopilot().on = true;
    seconds(7);
    auto* body = level->Loader->getComponent<engine::Rigidbody>();
    Vec3 at = drive->transform().position() + Vec3(0, 1.5f, 0);
    // Multiplying on the right turns the car about its own z axis, so it keeps its heading and
    // ends roof down; the 1.5 m lift gives it room to turn over.
    body->teleport(at, drive->transform().rotation() * engine::angleAxis(180, {0, 0, 1}));
    seconds(4);
    EXPECT_EQ(logged("Autopilot stood the car up"), 1);
    EXPECT_EQ(autopilot->resets(), 1);
    EXPECT_GT(drive->transform().up().y, 0.9f);
    while (!autopilot->reachedEnd() && level->mytime > 0) frames(1);
    EXPECT_TRUE(autopilot->reachedEnd());
}

TEST_F(AutopilotOnLevel, BacksOutWhenStuckThenLiftsTheCarAndGoesOnOnceTheWayIsFree) {
    // A wall across the deck just ahead of the spawn: forward only pushes into it.
    engine::GameObject& wall = engine().scene().createObject("TestWall");
    // The box is 1 m thick, so its near face stands 2.2 m ahead of the spawn point, and being 3 m
    // high it reaches down to the spawn's height.
    wall.transform().setPosition(spawn + drive->transform().forward() * 2.7f + Vec3(0, 1.5f, 0));
    wall.transform().setRotation(drive->transform().rotation());
    wall.addComponent<engine::BoxCollider>().size = {20, 3, 1};
    runtime->autopilot().on = true;
    // About 4 s of countdown, then 3.5 s in which the car pushes against the wall.
    seconds(4 + 3.5f);
    EXPECT_EQ(autopilot->backOuts(), 1) << "stuck for its time: it reverses out";
    while (autopilot->resets() == 0 && engine().time().time < 30) frames(1);
    EXPECT_EQ(autopilot->resets(), 1) << "the third time it lifts the car as a player would";
    EXPECT_EQ(autopilot->backOuts(), 2);
    engine().scene().destroy(wall);
    seconds(8);
    EXPECT_GT(autopilot->distanceAlongLine(), 60) << "and goes on once the way is free";
}

TEST_F(AutopilotOnLevel, ALevelWithoutADrivingLineIsSaidOnceAndLeftToThePlayer) {
    engine().scene().destroy(*engine().scene().find("Levels/Level1/DrivingLine"));
    frames(1);
    runtime->autopilot().on = true;
    seconds(6);
    // Exactly one line after several seconds of frames shows that the message is not repeated each
    // frame.
    EXPECT_EQ(logged("Autopilot: level 1 has no driving line"), 1);
    EXPECT_FALSE(autopilot->driving());
    EXPECT_TRUE(playerInputEnabled());
    EXPECT_LT(travelled(), 0.2f);
}

}  // namespace
}  // namespace game
