// The frame rate of each level of "GamePlay" in a 1280×720 window with shadows, the autopilot
// driving the everyday car at the game's fixed 1/60 s steps, frames not paced (no vsync, no
// sleeping), so the figures show what the machine can reach. Every figure is also given as a
// share of the trivial full-screen fill measured in the same run (the machine's ceiling), on
// all cores and again pinned to 2 cores with LP_NUM_THREADS=2.
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1
//   build/bench/level/bench_level_window [--levels 1,6] [--frames N] [--night]
//   [--compare | --compare-effects | --compare-split] [--content-dir DIR] [--all-cores]
// --compare draws every other block of frames with the still shadow casters drawn every frame
// (no kept layer), so the two ways share the machine's busy spells and the same stretch of road;
// --compare-effects draws every other block with the particle effects off; --compare-split
// every other block with the main pass handed to the rasteriser whole, at the end, the other
// blocks in two parts (also on 2 cores, where the game hands it over whole).
// --night drives the levels by night, with the headlights, lamps and road markers.
// --content-dir reads another build's content, to weigh a change in one run.
// --all-cores leaves out the run pinned to 2 cores.
// Under each level's row the game's own thread is split: the frame's simulation and updates,
// reading the scene's renderers, planning the draws, issuing the passes' GL calls (Mesa's
// vertex work and binning run inside them) and presenting; wall ms and, in brackets, the
// thread's own CPU ms (the gap is waiting for the rasteriser's threads or the display).
// Without a display it starts its own Xvfb.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "bench/common/fill_ceiling.h"
#include "bench/common/two_cores.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/render.h"
#include "platform/render/thread_stopwatch.h"
#include "platform/store/prefs.h"
#include "platform/window/virtual_display.h"
#include "platform/window/window_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevels = 10;
constexpr int kWarmUp = 300;  // the countdown and the start: 5 s of game time
constexpr double kGoalAllCores = 120, kGoalTwoCores = 60;
constexpr double kGoalShareOfFill = 0.22;  // on all cores
constexpr double kGoalWorstMs = 33;

struct Args {
    std::vector<int> levels;
    int frames = 600;  // measured per level: 10 s of driving
    bool compare = false;
    std::string contentDir = GAME_CONTENT_DIR;  // another build's content, to weigh a change
    bool night = false;
    bool compareEffects = false;
    bool compareSplit = false;
    bool allCoresOnly = false;
};

constexpr int kCompareBlock = 20;  // frames

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
            for (const char* p = argv[++i]; *p;) {
                a.levels.push_back(std::atoi(p));
                while (*p && *p != ',') ++p;
                if (*p == ',') ++p;
            }
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            a.frames = std::max(60, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--compare") == 0) {
            a.compare = true;
        } else if (std::strcmp(argv[i], "--content-dir") == 0 && i + 1 < argc) {
            a.contentDir = argv[++i];
        } else if (std::strcmp(argv[i], "--night") == 0) {
            a.night = true;
        } else if (std::strcmp(argv[i], "--compare-effects") == 0) {
            a.compareEffects = true;
        } else if (std::strcmp(argv[i], "--compare-split") == 0) {
            a.compareSplit = true;
        } else if (std::strcmp(argv[i], "--all-cores") == 0) {
            a.allCoresOnly = true;
        }
    }
    if (a.levels.empty())
        for (int l = 1; l <= kLevels; ++l) a.levels.push_back(l);
    return a;
}

struct LevelFigures {
    double fps = 0, meanMs = 0, worstMs = 0;
    double draws = 0, triangles = 0, sceneFragments = 0, skyFragments = 0, lightFragments = 0,
           uiFragments = 0;
    int objectsDrawn = 0, objects = 0;
    // Frames over the goal after the level's first second, and what they had going on.
    int slowFrames = 0, slowWithStillShadows = 0, slowWithCellRebuilds = 0, slowWithUploads = 0;
    int stillShadowFrames = 0;
    // With --compare: seconds and frames drawn each way.
    double keptSeconds = 0, everySeconds = 0;
    int keptFrames = 0, everyFrames = 0;
    // The game thread's turns, summed over the measured frames (then per frame).
    engine::ThreadSpan turn, gather, plan, issue, present;
};

void printThreadSplit(const LevelFigures& f) {
    engine::ThreadSpan update = f.turn;
    for (const engine::ThreadSpan* s : {&f.gather, &f.plan, &f.issue, &f.present}) {
        update.wall -= s->wall;
        update.cpu -= s->cpu;
    }
    std::printf(
        "       game thread ms per frame (cpu): update %.2f (%.2f)  gather %.2f (%.2f)  plan "
        "%.2f (%.2f)  GL %.2f (%.2f)  present %.2f (%.2f)  turn %.2f (%.2f)\n",
        update.wall, update.cpu, f.gather.wall, f.gather.cpu, f.plan.wall, f.plan.cpu, f.issue.wall,
        f.issue.cpu, f.present.wall, f.present.cpu, f.turn.wall, f.turn.cpu);
}

int run(const Args& args, bool twoCores) {
    engine::Log log;
    log.setEchoToStderr(false);
    auto prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    game::registerComponents(registry);
    auto runtime = game::GameRuntime::create(log, *prefs, registry, {args.contentDir, true, true});
    if (!runtime) {
        std::fprintf(stderr, "bench_level_window: %s\n", runtime.error().c_str());
        return 1;
    }
    game::GameRuntime& rt = **runtime;
    engine::Engine& engine = rt.engine();
    if (!engine.scenes().readBuildList()) return 1;
    engine::WindowSession& session = *rt.window();
    session.loop().setPaced(false);
    session.window().setVsync(false);
    rt.render().settings().countFragments = true;
    rt.autopilot().on = true;

    const double fillBefore = bench::fillCeilingFps(session.window());
    std::printf("\n[%s] %s\n", bench::coresDescription().c_str(),
                session.window().glDescription().c_str());
    std::printf(
        "level  frames/s  of fill  mean ms  worst ms  draws  triangles  fragments: scene    sky"
        "  lights     UI  objects drawn / seen\n");
    std::vector<LevelFigures> all;
    for (int level : args.levels) {
        prefs->setInt("Level", level);
        prefs->setInt("Vehicle", 1);
        prefs->setInt("Mode", args.night ? 1 : 0);
        if (engine::Status s = engine.scenes().loadNow("GamePlay"); !s) {
            std::fprintf(stderr, "bench_level_window: %s\n", s.error().c_str());
            return 1;
        }
        for (int i = 0; i < kWarmUp; ++i) rt.turn(nullptr);
        LevelFigures f;
        engine::RenderSettings& settings = rt.render().settings();
        const bool kept = settings.cacheStillShadows;
        const bool effects = settings.effects;
        const bool split = settings.splitMainPass;
        const bool alternate = args.compare || args.compareEffects || args.compareSplit;
        auto start = Clock::now();
        for (int i = 0; i < args.frames; ++i) {
            // "every": the block drawn the other way (casters every frame, or no effects).
            bool every = alternate && (i / kCompareBlock) % 2 == 1;
            settings.cacheStillShadows = kept && !(every && args.compare);
            settings.effects = effects && !(every && args.compareEffects);
            // Compared both ways even where the game would not split (on two cores).
            settings.splitMainPass = args.compareSplit ? !every : split;
            engine::ThreadStopwatch turn;
            rt.turn(nullptr);
            const engine::ThreadSpan spent = turn.lap();
            const double ms = spent.wall;
            (every ? f.everySeconds : f.keptSeconds) += ms / 1e3;
            ++(every ? f.everyFrames : f.keptFrames);
            f.worstMs = std::max(f.worstMs, ms);
            const engine::FrameStats& stats = rt.render().stats();
            f.turn += spent;
            f.gather += stats.gather;
            f.plan += stats.plan;
            f.issue += stats.issue;
            f.present += stats.present;
            if (stats.stillShadowsDrawn) ++f.stillShadowFrames;
            if (ms > kGoalWorstMs) {
                ++f.slowFrames;
                if (stats.stillShadowsDrawn) ++f.slowWithStillShadows;
                if (stats.cellsRebuilt > 0) ++f.slowWithCellRebuilds;
                if (stats.bufferUpdates > 0) ++f.slowWithUploads;
            }
            f.draws += stats.drawCalls;
            f.triangles += static_cast<double>(stats.triangles);
            f.sceneFragments += static_cast<double>(stats.sceneFragments);
            f.skyFragments += static_cast<double>(stats.skyFragments);
            f.lightFragments += static_cast<double>(stats.lightFragments);
            f.uiFragments += static_cast<double>(stats.overlayFragments);
        }
        settings.cacheStillShadows = kept;
        settings.effects = effects;
        settings.splitMainPass = split;
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const engine::FrameStats& stats = rt.render().stats();
        f.fps = args.frames / seconds;
        f.meanMs = seconds / args.frames * 1e3;
        for (double* v : {&f.draws, &f.triangles, &f.sceneFragments, &f.skyFragments,
                          &f.lightFragments, &f.uiFragments})
            *v /= args.frames;
        for (engine::ThreadSpan* v : {&f.turn, &f.gather, &f.plan, &f.issue, &f.present}) {
            v->wall /= args.frames;
            v->cpu /= args.frames;
        }
        f.objectsDrawn = stats.objectsDrawn;
        f.objects = stats.objects;
        std::printf(
            "%5d  %8.1f  %7.3f  %7.2f  %8.2f  %5.0f  %9.0f  %15.2fM  %5.2fM  %6.0fk  %5.2fM  %6d / "
            "%d\n",
            level, f.fps, f.fps / fillBefore, f.meanMs, f.worstMs, f.draws, f.triangles,
            f.sceneFragments * 1e-6, f.skyFragments * 1e-6, f.lightFragments * 1e-3,
            f.uiFragments * 1e-6, f.objectsDrawn, f.objects);
        printThreadSplit(f);
        if (alternate && f.everyFrames > 0 && f.keptFrames > 0) {
            double keptFps = f.keptFrames / f.keptSeconds,
                   everyFps = f.everyFrames / f.everySeconds;
            const char* format =
                args.compare ? "       alternate blocks: still shadows kept %.1f fps, drawn every "
                               "frame %.1f fps (%.2fx)\n"
                : args.compareEffects
                    ? "       alternate blocks: effects on %.1f fps, off %.1f fps (%.2fx)\n"
                    : "       alternate blocks: main pass handed over in two parts %.1f fps, "
                      "whole %.1f fps (%.2fx)\n";
            std::printf(format, keptFps, everyFps, keptFps / everyFps);
        }
        std::fflush(stdout);
        all.push_back(f);
    }
    const double fillAfter = bench::fillCeilingFps(session.window());
    const double fill = (fillBefore + fillAfter) / 2;
    auto worst = *std::min_element(all.begin(), all.end(),
                                   [](const auto& a, const auto& b) { return a.fps < b.fps; });
    double worstFrame = 0;
    int slow = 0, stillShadows = 0, cellRebuilds = 0, uploads = 0, frames = 0, stillFrames = 0;
    for (const LevelFigures& f : all) {
        worstFrame = std::max(worstFrame, f.worstMs);
        slow += f.slowFrames;
        stillShadows += f.slowWithStillShadows;
        cellRebuilds += f.slowWithCellRebuilds;
        uploads += f.slowWithUploads;
        stillFrames += f.stillShadowFrames;
        frames += args.frames;
    }
    const double goal = twoCores ? kGoalTwoCores : kGoalAllCores;
    std::printf(
        "fill ceiling (trivial full-screen shader): %.0f fps before the levels, %.0f after\n",
        fillBefore, fillAfter);
    std::printf("worst level %.1f fps (goal %.0f: %s), %.3f of the fill ceiling", worst.fps, goal,
                worst.fps >= goal ? "held" : "missed", worst.fps / fill);
    if (!twoCores)
        std::printf(" (goal %.2f: %s)", kGoalShareOfFill,
                    worst.fps / fill >= kGoalShareOfFill ? "held" : "missed");
    std::printf("; worst frame %.1f ms (goal %.0f: %s)\n", worstFrame, kGoalWorstMs,
                worstFrame <= kGoalWorstMs ? "held" : "missed");
    std::printf(
        "still casters drawn into the shadow map on %d of %d frames; %d frames over %.0f ms, of "
        "them %d drew the still casters, %d rebuilt merged cells, %d uploaded changed meshes\n",
        stillFrames, frames, slow, kGoalWorstMs, stillShadows, cellRebuilds, uploads);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool child = bench::isTwoCoresChild(argc, argv);
    Args args = child ? parse(argc - 1, argv + 1) : parse(argc, argv);
    if (child) return run(args, true);

    std::unique_ptr<engine::VirtualDisplay> display;
    if (!std::getenv("DISPLAY")) {
        std::string error;
        display = engine::VirtualDisplay::start(1280, 720, &error);
        if (!display) {
            std::fprintf(stderr, "bench_level_window: %s\n", error.c_str());
            return 1;
        }
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::printf(
        "level window benchmark: 1280x720, shadows on, %d frames per level after %d of "
        "warm-up, unpaced\n",
        args.frames, kWarmUp);
    int rc = run(args, false);
    if (rc == 0 && !args.allCoresOnly) rc = bench::runOnTwoCores(argc, argv);
    return rc;
}
