#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/drive_controller.h"

namespace game::test {

// Level 1 of the real "GamePlay" scene with the everyday car, run as the game runs it, after
// its set-up frame: the chosen car stands at the spawn.
class LevelOneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        prefs->setInt("Level", 1);
        prefs->setInt("Vehicle", 1);
        registerComponents(registry);
        auto rt = GameRuntime::create(log, *prefs, registry, {TEST_CONTENT_DIR, false, false});
        ASSERT_TRUE(rt) << rt.error();
        runtime = std::move(*rt);
        ASSERT_TRUE(engine().scenes().readBuildList());
        ASSERT_TRUE(engine().scenes().loadNow("GamePlay"));
        frames(1);
        level = engine().scene().findFirst<HudCameraScript>();
        ASSERT_NE(level, nullptr);
        drive = level->Loader->getComponent<engine::DriveController>();
        ASSERT_NE(drive, nullptr);
    }

    engine::Engine& engine() { return runtime->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->turn(nullptr);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60)); }

    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    std::unique_ptr<GameRuntime> runtime;
    HudCameraScript* level = nullptr;
    engine::DriveController* drive = nullptr;
};

}  // namespace game::test
