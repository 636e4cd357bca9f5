#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/rigidbody.h"
#include "tests/game/level/level_drive.h"

namespace game::test {
namespace {

// Every fail zone of levels 6 to 10 has a bed: a car that drops into one lands and rests in
// it, the failed-level picture shows, and 4 s later the level's own crash panel comes up.
// The fall-out zone under the level, which would load "Game Over" first, is never reached.
TEST(FailZoneBed, EveryFailZoneHoldsTheCarUntilTheCrashPanel) {
    int zonesTried = 0;
    for (int levelNo = 6; levelNo <= 10; ++levelNo) {
        for (int zone = 1;; ++zone) {
            const std::string name =
                "Levels/Level" + std::to_string(levelNo) + "/FailZones/Fail" + std::to_string(zone);
            bool missing = false, dropped = false;
            engine::Vec3 zoneAt{0}, restAt{0};
            float restSpeed = -1;
            bool pictureShown = false;
            DriveOptions options{levelNo, 1, 0, 0, nullptr};
            options.afterFrame = [&](engine::Engine& engine, const Autopilot& autopilot,
                                     const engine::DriveController& drive) {
                auto* level = engine.scene().findFirst<HudCameraScript>();
                if (!dropped && autopilot.driving()) {
                    engine::GameObject* z = engine.scene().find(name);
                    if (!z) {
                        missing = true;
                        level->LevelFailed();  // ends the run at once
                        return;
                    }
                    dropped = true;
                    zoneAt = z->transform().position();
                    engine::GameObject& car = *level->Loader;
                    // Off to one side of the zone's middle: a zone under a narrow bridge has the
                    // bridge above its middle.
                    car.transform().setPosition(zoneAt + z->transform().right() * 8.0f +
                                                engine::Vec3(0, 4, 0));
                    car.getComponent<engine::Rigidbody>()->setVelocity({0, -2, 0});
                }
                restAt = drive.transform().position();
                restSpeed =
                    glm::length(level->Loader->getComponent<engine::Rigidbody>()->velocity());
                pictureShown = level->levelfailedimage->activeSelf();
            };
            DriveResult r = driveLevel(TEST_CONTENT_DIR, options);
            ASSERT_TRUE(r.error.empty()) << r.error;
            if (missing) break;
            SCOPED_TRACE(name);
            ++zonesTried;
            EXPECT_EQ(r.lastScene, "GamePlay") << "fell on into the fall-out zone";
            EXPECT_EQ(r.outcome, "Crash");
            EXPECT_TRUE(pictureShown);
            EXPECT_LT(restSpeed, 0.5f) << "at rest in the bed when the crash is stored";
            EXPECT_LT(zoneAt.y - restAt.y, 3.0f) << "the car lies in the zone, not under it";
        }
    }
    EXPECT_EQ(zonesTried, 24);
}

}  // namespace
}  // namespace game::test
