// The frame rate of each level of "GamePlay" in a 1280×720 window, the autopilot driving the
// everyday car at the game's fixed 1/60 s steps, frames paced to the display as in the game.
// With software OpenGL on a virtual display:
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1
//   build/bench/level/bench_level_window

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr int kLevels = 10;
    constexpr int kWarmUp = 300;    // the countdown and the start: 5 s of game time
    constexpr int kMeasured = 900;  // then 15 s of driving
    engine::Log log;
    log.setEchoToStderr(false);
    auto prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    game::registerComponents(registry);
    auto runtime = game::GameRuntime::create(log, *prefs, registry, {GAME_CONTENT_DIR, true, true});
    if (!runtime) {
        std::fprintf(stderr, "bench_level_window: %s\n", runtime.error().c_str());
        return 1;
    }
    game::GameRuntime& rt = **runtime;
    engine::Engine& engine = rt.engine();
    if (!engine.scenes().readBuildList()) return 1;
    rt.autopilot().on = true;
    std::printf(
        "level  frames/s  mean ms  worst ms  draw calls  triangles  objects drawn / seen\n");
    double allFrames = 0, allSeconds = 0;
    for (int level = 1; level <= kLevels; ++level) {
        prefs->setInt("Level", level);
        prefs->setInt("Vehicle", 1);
        prefs->setInt("Mode", 0);
        if (engine::Status s = engine.scenes().loadNow("GamePlay"); !s) {
            std::fprintf(stderr, "bench_level_window: %s\n", s.error().c_str());
            return 1;
        }
        for (int i = 0; i < kWarmUp; ++i) rt.turn(nullptr);
        double worst = 0;
        auto start = Clock::now();
        for (int i = 0; i < kMeasured; ++i) {
            auto before = Clock::now();
            rt.turn(nullptr);
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - before).count());
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const engine::FrameStats& stats = rt.render().stats();
        std::printf("%5d  %8.1f  %7.2f  %8.2f  %10d  %9lld  %6d / %d\n", level, kMeasured / seconds,
                    seconds / kMeasured * 1e3, worst * 1e3, stats.drawCalls,
                    static_cast<long long>(stats.triangles), stats.objectsDrawn, stats.objects);
        allFrames += kMeasured;
        allSeconds += seconds;
    }
    std::printf("all    %8.1f frames/s (paced to the display; 60 is the most it shows)\n",
                allFrames / allSeconds);
    return 0;
}
