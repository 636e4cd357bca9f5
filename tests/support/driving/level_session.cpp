/*
 * Sets a session up in stages that build on one another: preferences and components, then the
 * runtime, then the build list, then the scene. The first stage to fail puts its message in
 * `error` and returns null, which frees the half-built session.
 */
#include "tests/support/driving/level_session.h"

#include <chrono>

#include "app/register_components.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"

namespace game::test {

std::unique_ptr<LevelSession> openLevel(const std::string& contentDir, const LevelChoice& choice,
                                        std::string& error) {
    auto session = std::make_unique<LevelSession>();
    session->log.setEchoToStderr(false);
    session->prefs = engine::makeMemoryPrefs();
    // The choice is stored before the runtime exists, and its numbers go in as given, with no
    // range check here.
    session->prefs->setInt("Mode", choice.mode);
    session->prefs->setInt("Vehicle", choice.vehicle);
    session->prefs->setInt("Level", choice.level);
    registerComponents(session->registry);
    auto runtime = GameRuntime::create(session->log, *session->prefs, session->registry,
                                       {contentDir, false, false});
    if (!runtime) {
        error = runtime.error();
        return nullptr;
    }
    session->runtime = std::move(*runtime);
    if (engine::Status s = session->engine().scenes().readBuildList(); !s) {
        error = s.error();
        return nullptr;
    }
    using Clock = std::chrono::steady_clock;
    // Timing starts after the build list is read, so loadSeconds covers the scene load alone.
    auto start = Clock::now();
    if (engine::Status s = session->engine().scenes().loadNow("GamePlay"); !s) {
        error = s.error();
        return nullptr;
    }
    session->loadSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return session;
}

}  // namespace game::test
