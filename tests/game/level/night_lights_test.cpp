#include "game/level/night_lights.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_runtime.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/support/driving/level_session.h"

namespace game::test {
namespace {

// Level 1 of the real "GamePlay" scene with the everyday car, in the saved lighting mode.
struct NightDrive {
    std::unique_ptr<LevelSession> session;
    GameRuntime* runtime = nullptr;
    engine::DriveController* drive = nullptr;

    explicit NightDrive(int mode) {
        std::string error;
        session = openLevel(TEST_CONTENT_DIR, {1, 1, mode}, error);
        EXPECT_TRUE(session) << error;
        if (!session) return;
        runtime = session->runtime.get();
        frames(1);
        drive = session->engine()
                    .scene()
                    .findFirst<HudCameraScript>()
                    ->Loader->getComponent<engine::DriveController>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->turn(nullptr);
    }
    engine::GameObject* find(const std::string& path) {
        return session->engine().scene().find(path);
    }
    bool shown(const std::string& path) {
        engine::GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    std::string tailMaterial() {
        return find("Cars/Car1/NightLights/TailGlow")
            ->getComponent<engine::MeshRenderer>()
            ->material.name;
    }
};

// The night's lights follow the sky the level driver picked from the same saved choice: a
// mode past night (a damaged store) is a night sky, so it must be night's lights too.
TEST(NightLights, ShowWithTheNightSkyOnly) {
    struct Case {
        const char* name;
        int mode;
        bool night;
    };
    const Case cases[] = {
        {"day", 0, false},
        {"night", 1, true},
        {"past night: the level driver's last sky, night", 2, true},
        {"below day: day", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NightDrive d(c.mode);
        ASSERT_TRUE(d.session);
        d.frames(1);
        EXPECT_EQ(d.session->engine().service<engine::Render>()->skybox().name,
                  c.night ? "night_sky" : "day_sky");
        EXPECT_EQ(d.shown("Cars/Car1/NightLights/Headlights"), c.night);
        EXPECT_EQ(d.shown("Cars/Car1/NightLights/TailGlow"), c.night);
        EXPECT_EQ(d.shown("Levels/Level1/RoadMarkers/Stud1"), c.night);
        EXPECT_EQ(d.shown("Levels/Level1/RoadMarkers/Reflector1"), c.night);
        EXPECT_EQ(d.shown("Levels/Level1/Traffic/Car1/Body/NightLights/HeadlampL"), c.night);
        EXPECT_EQ(d.shown("Levels/Level1/Traffic/Truck1/Body/NightLights/Beam"), c.night);
    }
}

// Rolling forward, "back" brakes and the glow behind the car brightens; let go, it dims; held
// on at a standstill, it is reverse, not a brake.
TEST(NightLights, TheTailGlowBrightensWhileTheCarBrakes) {
    NightDrive d(1);
    ASSERT_TRUE(d.session);
    engine::Input& keys = d.runtime->input();
    d.frames(4 * 60);  // the countdown
    EXPECT_EQ(d.tailMaterial(), "taillight_glow");
    keys.setKey("Up", true);
    d.frames(2 * 60);
    EXPECT_EQ(d.tailMaterial(), "taillight_glow") << "accelerating is not braking";
    ASSERT_GT(d.drive->forwardSpeed(), 3);
    keys.setKey("Up", false);
    keys.setKey("Down", true);
    d.frames(3);
    EXPECT_EQ(d.tailMaterial(), "brake_glow");
    keys.setKey("Down", false);
    d.frames(3);
    EXPECT_EQ(d.tailMaterial(), "taillight_glow");
    keys.setKey("Space", true);  // the handbrake
    d.frames(3);
    EXPECT_EQ(d.tailMaterial(), "brake_glow");
    keys.setKey("Space", false);
    keys.setKey("Down", true);
    int frames = 0;
    while (d.drive->forwardSpeed() > 0 && frames++ < 600) d.frames(1);
    d.frames(60);
    EXPECT_LT(d.drive->forwardSpeed(), -0.5f) << "it reverses";
    EXPECT_EQ(d.tailMaterial(), "taillight_glow") << "reversing is not braking";
    keys.setKey("Down", false);
}

}  // namespace
}  // namespace game::test
