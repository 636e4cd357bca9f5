/*
 * Checks how the level's cameras trail, switch and turn towards their targets. The chase step is
 * called directly on two bare transforms with its own time step, so its result can be worked out
 * by hand. The camera components are built from small JSON scenes instead, and pick their targets
 * from a saved vehicle number or a list of names once a frame has run.
 */
#include <gtest/gtest.h>

#include "game/level/lerpcamera.h"
#include "game/level/register_level_components.h"
#include "game/level/smooth_follow.h"
#include "game/level/smooth_follow_vehicles.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

using engine::test::CoreFixture;

float heading(const Transform& t) { return t.eulerAngles().y; }

// The scenes below name their components by type string, so the level's types are registered
// before a test body loads one.
struct FollowCameras : CoreFixture {
    FollowCameras() { registerLevelComponents(registry); }
};

TEST_F(FollowCameras, ChaseStepTurnsTheShortWayAndClamps) {
    struct Case {
        const char* name;
        float cameraHeading;
        float targetHeading;
        float dt;
        float expectedHeading;
    };
    // From 350 to 10 the gap is +20 degrees, not -340: 0.3 of it is 6, which gives 356. At 0.4 s
    // the factor would be 3 x 0.4 = 1.2 and overshoot to 14, so it has to be held at 1.
    const Case cases[] = {
        {"through north: 20 degrees the short way, eased by 3 x 0.1", 350, 10, 0.1f, 356},
        {"back through north the other way", 10, 350, 0.1f, 4},
        {"a frame over a third of a second snaps to the target", 350, 10, 0.4f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& target = engine->scene().createObject("Target").transform();
        Transform& camera = engine->scene().createObject("Camera").transform();
        target.setPosition({0, 0, 0});
        target.setEulerAngles({0, c.targetHeading, 0});
        camera.setEulerAngles({0, c.cameraHeading, 0});
        camera.setPosition({0, 1.5f, 0});
        chaseStep(camera, target, ChaseSettings{}, c.dt);
        // A heading of -4 and one of 356 are the same direction; adding 360 before taking the
        // remainder brings both to 356.
        EXPECT_NEAR(std::fmod(heading(camera) + 360.0f, 360.0f),
                    std::fmod(c.expectedHeading + 360.0f, 360.0f), 0.05f);
        // Height is eased on its own, so only the ground distance is compared. It is the full 6
        // after a single step, whatever the time step was.
        Vec3 flat = target.position() - camera.position();
        flat.y = 0;
        EXPECT_NEAR(glm::length(flat), 6.0f, 1e-3f) << "directly behind at the set distance";
    }
}

TEST_F(FollowCameras, HeightEasesAndAClearedTargetFreezesTheCamera) {
    loadText(R"({"objects": [
        {"name": "Car1", "position": [0, 10, 0]},
        {"name": "Cam", "position": [0, 0, -6], "components": [{"type": "SmoothFollow", "vehicles": ["Car1"]}]}]})");
    prefs->setInt("Vehicle", 1);
    frames(1, 0.1);
    auto& follow = *engine->scene().find("Cam")->getComponent<SmoothFollow>();
    EXPECT_EQ(&follow.target->gameObject(), engine->scene().find("Car1"));
    // height eases from 0 towards 10 + 1.5 by 2 x 0.1 of the gap
    EXPECT_NEAR(follow.transform().position().y, 11.5f * 0.2f, 1e-3f);
    EXPECT_EQ(SmoothFollow::instance.get(), &follow);

    // Without a target the camera must not drift at all, hence the exact comparison after five
    // frames.
    follow.target = nullptr;
    Vec3 before = follow.transform().position();
    frames(5, 0.1);
    EXPECT_EQ(follow.transform().position(), before);

    follow.target = Ref<Transform>(&engine->scene().find("Car1")->transform());
    // Takes effect at once, without a frame or easing: the car stands at height 10, so the camera
    // lands at 13, straight above it.
    follow.ResetCar1();
    EXPECT_EQ(follow.transform().position(), Vec3(0, 13, 0))
        << "ResetCar1 lifts the camera 3 above its target";
}

TEST_F(FollowCameras, ASavedVehicleOutsideTheListFollowsTheCarTheDriverPicks) {
    struct Case {
        const char* name;
        int saved;
        const char* followed;
    };
    const Case cases[] = {
        {"in range", 2, "Car2"},
        {"none chosen: the first, as the level driver falls back", 0, "Car1"},
        {"past the list: the last, as the level driver clamps", 6, "Car3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that the lookups by name cannot find the cars or the
        // camera of the case before.
        makeEngine();
        prefs->setInt("Vehicle", c.saved);
        loadText(R"({"objects": [{"name": "Car1"}, {"name": "Car2"}, {"name": "Car3"},
            {"name": "Cam", "components": [{"type": "SmoothFollow", "vehicles": ["Car1", "Car2", "Car3"]}]}]})");
        frames(1);
        auto& follow = *engine->scene().find("Cam")->getComponent<SmoothFollow>();
        EXPECT_EQ(follow.target->gameObject().name(), c.followed);
    }
}

TEST_F(FollowCameras, NumberedTargetsAndLerpCamera) {
    loadText(R"({"objects": [
        {"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [50, 0, 0]},
        {"name": "From", "rotation": [0, 0, 0]}, {"name": "To", "rotation": [0, 90, 0]},
        {"name": "Chase", "components": [{"type": "SmoothFollowVehicles", "cameraTaget": ["A", "B"]}]},
        {"name": "Turn", "components": [{"type": "lerpcamera", "from": "From", "to": "To"}]}]})");
    frames(1);
    auto& chase = *engine->scene().find("Chase")->getComponent<SmoothFollowVehicles>();
    EXPECT_EQ(&chase.target->gameObject(), engine->scene().find("A"))
        << "starts on the first target";
    // Targets are numbered from one: 2 is the second name in the list.
    chase.SwitchCameraTarget(2);
    EXPECT_EQ(&chase.target->gameObject(), engine->scene().find("B"));

    Transform& turn = engine->scene().find("Turn")->transform();
    // With the frame already run this makes 300 frames, 5 s of the 10 s turn, so 45 of the 90
    // degrees.
    frames(299);  // 5 s of game time since start: half way
    EXPECT_NEAR(heading(turn), 45, 0.5f);
    frames(600);  // past 10 s it stays at `to`
    EXPECT_NEAR(heading(turn), 90, 0.01f);
}

}  // namespace
}  // namespace game
