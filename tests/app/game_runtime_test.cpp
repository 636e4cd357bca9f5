#include "app/game_runtime.h"

#include <gtest/gtest.h>

#include "app/register_components.h"
#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace game {
namespace {

struct Runtime : ::testing::Test {
    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    std::unique_ptr<GameRuntime> runtime;

    Runtime() {
        log.setEchoToStderr(false);
        registerComponents(registry);
        auto rt = GameRuntime::create(log, *prefs, registry, {TEST_CONTENT_DIR, false, false});
        EXPECT_TRUE(rt.ok()) << rt.error();
        runtime = std::move(*rt);
    }
};

// The app going to the background holds the sound, as a phone does; coming back lets it go on,
// and the game's own pause (the time scale) is left as it was.
TEST_F(Runtime, FocusLossHoldsTheSoundAndLeavesTheTimeScale) {
    engine::Engine& e = runtime->engine();
    auto* audio = e.service<engine::Audio>();
    ASSERT_NE(audio, nullptr);
    e.time().timeScale = 0;
    runtime->app().setPausedByFocus(true);
    EXPECT_TRUE(audio->paused());
    runtime->app().setPausedByFocus(false);
    EXPECT_FALSE(audio->paused());
    EXPECT_EQ(e.time().timeScale, 0.0f);
}

// Every scene of the build list loads on the facilities the game binary sets up, and runs.
TEST_F(Runtime, EveryBuiltSceneLoadsAndRuns) {
    engine::Engine& e = runtime->engine();
    ASSERT_TRUE(e.scenes().readBuildList().ok());
    for (const std::string& name : e.scenes().buildList()) {
        SCOPED_TRACE(name);
        engine::Status s = e.scenes().loadNow(name);
        ASSERT_TRUE(s.ok()) << s.error();
        for (int i = 0; i < 30; ++i) runtime->turn({});
        EXPECT_EQ(e.faultCount(), 0) << (log.captured().empty() ? "" : log.captured().back());
    }
}

}  // namespace
}  // namespace game
