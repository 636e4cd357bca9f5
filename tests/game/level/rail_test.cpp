#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/level/autopilot_switch.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

// Every vehicle driven at full throttle into the rail of level 1's first straight, at 20° and
// at 45° from the way the track goes, stays on the deck: with rails only as tall as they are
// drawn, vehicle 5 climbed over them at 20°. Staying on its wheels is not held yet for every
// vehicle (vehicle 6 rolls onto its side at 20°), so that is not asserted here.
TEST(Rails, KeepEveryVehicleOnTheDeckAtFullThrottleOnTheFirstStraight) {
    for (int vehicle = 1; vehicle <= 6; ++vehicle) {
        for (float angle : {20.0f, -20.0f, 45.0f, -45.0f}) {
            SCOPED_TRACE("vehicle " + std::to_string(vehicle) + ", " + std::to_string(angle) +
                         " degrees");
            int frame = 0, turnedAt = -1;
            float deck = 0, lowest = 1e9f;
            DriveOptions options{1, vehicle, 0, 0, nullptr};
            options.afterFrame = [&](engine::Engine& engine, const Autopilot& autopilot,
                                     const engine::DriveController&) {
                ++frame;
                auto* level = engine.scene().findFirst<HudCameraScript>();
                auto& drive = *level->Loader->getComponent<engine::DriveController>();
                engine::Transform& car = drive.transform();
                if (turnedAt < 0 && autopilot.driving() && autopilot.distanceAlongLine() > 25) {
                    // The autopilot lets go; the car is turned towards the rail at speed.
                    engine.service<AutopilotSwitch>()->on = false;
                    turnedAt = frame;
                    deck = car.position().y;
                    car.setRotation(engine::Quat(engine::Vec3(0, glm::radians(angle), 0)) *
                                    car.rotation());
                    auto* body = level->Loader->getComponent<engine::Rigidbody>();
                    body->setVelocity(car.forward() * glm::length(body->velocity()));
                }
                if (turnedAt >= 0) {
                    drive.throttleInput = 1;
                    drive.steerInput = 0;
                    lowest = std::min(lowest, car.position().y);
                    if (frame > turnedAt + 4 * 60) level->LevelFailed();  // ends the run
                }
            };
            DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
            ASSERT_TRUE(r.error.empty()) << r.error;
            ASSERT_GE(turnedAt, 0);
            EXPECT_GT(lowest, deck - 1.0f) << "left the deck";
        }
    }
}

}  // namespace
}  // namespace game::test
