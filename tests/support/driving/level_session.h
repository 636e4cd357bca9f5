#pragma once

// The game's facilities in one engine with "GamePlay" loaded for a chosen level and vehicle,
// as the game binary sets a level up: what the level tests, the drivers and the benchmarks
// start from. Nothing has run yet, not even the level's set-up.

#include <memory>
#include <string>

#include "app/game_runtime.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace game::test {

struct LevelSession {
    engine::Log log;  // captured, not echoed
    std::unique_ptr<engine::Prefs> prefs;
    engine::ComponentRegistry registry;
    std::unique_ptr<GameRuntime> runtime;
    double loadSeconds = 0;  // reading and building "GamePlay"

    engine::Engine& engine() { return runtime->engine(); }
};

struct LevelChoice {
    int level = 1;
    int vehicle = 1;
    int mode = 0;
};

// The session, or the reason it could not be set up in `error`.
std::unique_ptr<LevelSession> openLevel(const std::string& contentDir, const LevelChoice& choice,
                                        std::string& error);

}  // namespace game::test
