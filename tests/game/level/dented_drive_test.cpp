// A car dented by rail touches keeps its floor, and drives on a flat deck as an undented one
// does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/interactions/mesh_damage.h"
#include "game/level/free_mode_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"

namespace game::test {
namespace {

using engine::Vec3;
constexpr double kFrame = 1.0 / 60;
constexpr Vec3 kLane{60, 0.4f, -250};  // free drive's ground, nothing ahead for 350 m

// Where the rails met the fastest car in a human-like drive of level 5 that left the deck (the
// first eight; the last two lower and harder, as a car that keeps touching): the body's lower
// edge, on either side, front and back, in the body's own axes, with the force each touch
// gave. Straight away from such a point the vertices under it moved down, and touch after touch
// the body sank 16 cm, through its floor and below the road its wheels stand on; its lowered
// nose then caught on what it met, dented further and went over a rail.
struct Touch {
    Vec3 local;
    float force;
};
constexpr Touch kTouches[] = {
    {{1.08f, 0.18f, 1.47f}, 0.275f},  {{1.01f, 0.17f, -2.38f}, 0.165f},
    {{-1.04f, 0.17f, 1.60f}, 0.243f}, {{-0.97f, 0.17f, -2.43f}, 0.149f},
    {{1.26f, 0.28f, 1.99f}, 0.043f},  {{0.85f, 0.19f, 2.16f}, 0.099f},
    {{1.09f, 0.15f, 1.81f}, 0.095f},  {{1.03f, 0.15f, 1.87f}, 0.097f},
    {{1.09f, 0.12f, 1.85f}, 0.2f},    {{-1.05f, 0.12f, -2.0f}, 0.2f},
};

struct Drive {
    std::string error;
    float floorBefore = 0;  // the body mesh's lowest point, in its own axes
    float floorAfter = 0;
    float speed = 0;        // m/s after the run at full throttle
    float coasted = 0;      // m/s after as long again with the pedals up
    float leastWheels = 4;  // the fewest wheels on the ground in a frame of the run
};

// Vehicle `vehicle` on free drive's open ground (flat for hundreds of metres beside the
// ramps), dented by the touches or not, then from standstill at full throttle for three
// seconds and coasting for two.
Drive driveDented(int vehicle, bool dented) {
    Drive r;
    engine::Log log;
    log.setEchoToStderr(false);
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt("Vehicle", vehicle);
    engine::ComponentRegistry registry;
    registerComponents(registry);
    auto runtime = GameRuntime::create(log, *prefs, registry, {TEST_CONTENT_DIR, false, false});
    if (!runtime) return {runtime.error()};
    engine::Engine& engine = (*runtime)->engine();
    if (auto s = engine.scenes().readBuildList(); !s) return {s.error()};
    if (auto s = engine.scenes().loadNow("FreeMode"); !s) return {s.error()};
    for (int f = 0; f < 3; ++f) engine.frame(kFrame);  // the chosen car shown and started
    FreeModeGameManager* manager = FreeModeGameManager::instance.get();
    if (!manager || !manager->Loader) return {"no free drive or car"};
    engine::GameObject& car = *manager->Loader;
    auto& drive = *car.getComponent<engine::DriveController>();
    auto& body = *car.getComponent<engine::Rigidbody>();
    auto& damage = *car.getComponent<MeshDamage>();
    car.getComponent<engine::PlayerDriveInput>()->setEnabled(false);
    auto lowest = [&] {
        // Read afresh: the first dent gives the car a mesh of its own.
        const auto& shape = car.getComponent<engine::MeshFilter>()->meshData().positions;
        float y = shape.front().y;
        for (Vec3 p : shape) y = std::min(y, p.y);
        return y;
    };
    r.floorBefore = lowest();
    if (dented)
        for (const Touch& t : kTouches)
            damage.OnMeshForce(car.transform().transformPoint(t.local), t.force);
    r.floorAfter = lowest();

    drive.resetTo(kLane, engine::lookRotation({0, 0, 1}));
    auto run = [&](int frames, float throttle) {
        for (int f = 0; f < frames; ++f) {
            drive.throttleInput = throttle;
            drive.steerInput = 0;
            engine.frame(kFrame);
            if (f > 30) r.leastWheels = std::min(r.leastWheels, float(drive.wheelsOnGround()));
        }
    };
    run(60, 0);  // settles on its wheels
    run(180, 1);
    r.speed = glm::length(body.velocity());
    run(120, 0);
    r.coasted = glm::length(body.velocity());
    return r;
}

TEST(DentedDrive, ACarDentedByRailTouchesKeepsItsFloorAndItsSpeed) {
    for (int vehicle : {1, 6}) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle));
        const Drive plain = driveDented(vehicle, false);
        const Drive dented = driveDented(vehicle, true);
        ASSERT_TRUE(plain.error.empty()) << plain.error;
        ASSERT_TRUE(dented.error.empty()) << dented.error;
        EXPECT_GE(dented.floorAfter, dented.floorBefore - 1e-5f)
            << "a dent pushed the body through its floor";
        EXPECT_NEAR(dented.speed, plain.speed, 0.02f * plain.speed);
        EXPECT_NEAR(dented.coasted, plain.coasted, 0.02f * plain.coasted);
        EXPECT_EQ(dented.leastWheels, plain.leastWheels) << "the body lifted a wheel";
    }
}

}  // namespace
}  // namespace game::test
