/*
 * Tips the car over in the middle of an autopilot drive, calls the level driver's reset and looks
 * at the car 90 frames later. All of this happens in a callback that driveLevel runs after each
 * frame; it leaves its readings in locals, which are checked once the drive has ended.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/route_plan.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

// A car on its side and turned across level 1's deck, lifted with the reset control, comes
// down on its four wheels facing along the track, and drives on.
TEST(Lift, PutsTheCarBackOnItsWheelsFacingAlongTheTrack) {
    // liftedAt stays -1 until the car has been tipped, which makes the tipping happen once and
    // marks the frame to count from.
    int frame = 0, liftedAt = -1;
    // These start at values that fail the checks, so a measurement that never took place cannot
    // pass.
    float upright = 0, offHeading = 180;
    int wheels = 0;
    DriveOptions options{1, 1, 0, 0, nullptr};
    options.afterFrame = [&](engine::Engine& engine, const Autopilot& autopilot,
                             const engine::DriveController& drive) {
        ++frame;
        auto* level = engine.scene().findFirst<HudCameraScript>();
        engine::Transform& car = level->Loader->transform();
        if (liftedAt < 0 && autopilot.driving() && autopilot.distanceAlongLine() > 40) {
            liftedAt = frame;
            engine::Quat across = engine::Quat(engine::Vec3(0, glm::radians(110.0f), 0));
            engine::Quat onItsSide = engine::Quat(engine::Vec3(0, 0, glm::radians(95.0f)));
            // Multiplied on the right, the turns apply in the car's own frame: it is rolled 95°
            // about its length and then swung 110° from its heading.
            car.setRotation(car.rotation() * across * onItsSide);
            // Stopped first, so that the speed it had does not carry it on while it is lifted.
            level->Loader->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 0});
            level->ResetCar1();
        } else if (liftedAt >= 0 && frame == liftedAt + 90) {
            upright = car.up().y;
            wheels = drive.wheelsOnGround();
            auto way = headingAlong(levelRoute(*level->activeLevel())->points, car.position());
            engine::Vec3 facing = car.forward();
            facing.y = 0;
            // Without a heading for this spot offHeading keeps its 180 and the test fails. The
            // clamp is for rounding: a dot product slightly above 1 would make acos return NaN.
            if (way)
                offHeading = glm::degrees(
                    std::acos(std::clamp(glm::dot(glm::normalize(facing), *way), -1.0f, 1.0f)));
        }
    };
    DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_GE(liftedAt, 0);
    // The up vector's height is the cosine of the lean, so 0.97 allows about 14°.
    EXPECT_GT(upright, 0.97f) << "on its wheels";
    EXPECT_EQ(wheels, 4);
    EXPECT_LT(offHeading, 10) << "degrees from the way the track goes";
    EXPECT_EQ(r.outcome, "LevelComplete") << "and the drive goes on to the finish";
}

}  // namespace
}  // namespace game::test
