#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace levelgen {

// The game headless on the build's content, as the binary sets it up, with the build list read:
// the tests of generated scenes load the scene they look at, every reference resolved by the
// loader.
class BuiltGame : public ::testing::Test {
  protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        game::registerComponents(registry);
        auto rt =
            game::GameRuntime::create(log, *prefs, registry, {TEST_CONTENT_DIR, false, false});
        ASSERT_TRUE(rt) << rt.error();
        runtime = std::move(*rt);
        ASSERT_TRUE(runtime->engine().scenes().readBuildList());
    }

    ::testing::AssertionResult load(const std::string& scene) {
        engine::Status loaded = runtime->engine().scenes().loadNow(scene);
        if (loaded) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << loaded.error();
    }

    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    std::unique_ptr<game::GameRuntime> runtime;
};

}  // namespace levelgen
