#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_runtime.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/engine.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/support/driving/level_session.h"

namespace game::test {

// Level 1 of the real "GamePlay" scene with the everyday car, run as the game runs it, after
// its set-up frame: the chosen car stands at the spawn.
class LevelOneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        session = openLevel(TEST_CONTENT_DIR, {}, error);
        ASSERT_TRUE(session) << error;
        runtime = session->runtime.get();
        frames(1);
        level = engine().scene().findFirst<HudCameraScript>();
        ASSERT_NE(level, nullptr);
        drive = level->Loader->getComponent<engine::DriveController>();
        ASSERT_NE(drive, nullptr);
    }

    engine::Engine& engine() { return session->engine(); }
    const engine::Log& log() const { return session->log; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->turn(nullptr);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60)); }

    std::unique_ptr<LevelSession> session;
    GameRuntime* runtime = nullptr;
    HudCameraScript* level = nullptr;
    engine::DriveController* drive = nullptr;
};

}  // namespace game::test
