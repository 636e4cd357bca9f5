#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/smooth_follow.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

// A car that drops into the spike bed under level 6's first gap fails: the failed-level
// picture shows on the next frame with the controls gone and the chase camera let go, and the
// drive ends as a crash.
TEST(FailZone, DroppingIntoLevelSixsFirstGapFailsTheLevel) {
    int dropped = -1, frame = 0;
    bool pictureNextFrame = false, controlsGone = false, cameraFree = false;
    DriveOptions options{6, 1, 0, 0, nullptr};
    options.afterFrame = [&](engine::Engine& engine, const Autopilot& autopilot,
                             const engine::DriveController&) {
        ++frame;
        auto* level = engine.scene().findFirst<HudCameraScript>();
        if (dropped < 0 && autopilot.driving() && autopilot.distanceAlongLine() > 20) {
            dropped = frame;
            engine::GameObject& zone = *engine.scene().find("Levels/Level6/FailZones/Fail1");
            engine::GameObject& car = *level->Loader;
            car.transform().setPosition(zone.transform().position() + engine::Vec3(0, 1, 0));
            car.getComponent<engine::Rigidbody>()->setVelocity({0, -2, 0});
        } else if (dropped >= 0 && frame == dropped + 2) {
            pictureNextFrame = level->levelfailedimage->activeSelf();
            controlsGone = !level->controls->activeSelf();
            cameraFree = !SmoothFollow::instance->target;
        }
    };
    DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(pictureNextFrame);
    EXPECT_TRUE(controlsGone);
    EXPECT_TRUE(cameraFree);
    EXPECT_EQ(r.outcome, "Crash");
    EXPECT_EQ(r.earning, 0);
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
