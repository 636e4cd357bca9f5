// The frame rate of each level of "GamePlay" in a 1280×720 window with shadows, the autopilot
// driving the everyday car at the game's fixed 1/60 s steps, frames not paced (no vsync, no
// sleeping), so the figures show what the machine can reach. Every figure is also given as a
// share of the trivial full-screen fill measured in the same run (the machine's ceiling), on
// all cores and again pinned to 2 cores with LP_NUM_THREADS=2.
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1
//   build/bench/level/bench_level_window [--levels 1,6] [--frames N] [--night]
//   [--compare | --compare-effects | --compare-receivers | --compare-split] [--content-dir DIR]
//   [--all-cores]
// --compare draws every other block of frames with the still shadow casters drawn every frame
// (no kept layer), so the two ways share the machine's busy spells and the same stretch of road;
// --compare-effects draws every other block with the particle effects off.
// --compare-receivers draws every other block with shadow lookups on what the content keeps
// them off (the old frame); each block's first frames, where the planner moves those meshes
// between its cells, count for neither side.
// --compare-split draws every other block with the main pass handed to the rasteriser whole,
// at the end, the other blocks in two parts (also on 2 cores, where the game hands it over
// whole).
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
#include "bench/level/frame_split.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/render/frame_stats.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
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
constexpr double kStallSeconds = 20;  // of trivial frames, when a level had slow frames

struct Args {
    std::vector<int> levels;
    int frames = 600;  // measured per level: 10 s of driving
    bool compare = false;
    std::string contentDir = GAME_CONTENT_DIR;  // another build's content, to weigh a change
    bool night = false;
    bool compareEffects = false;
    bool compareReceivers = false;
    bool compareSplit = false;
    bool allCoresOnly = false;
};

constexpr int kCompareBlock = 20;  // frames
// A renderer whose flag changes is drawn on its own until it has stood still long enough to
// be baked into a cell again: those frames are left out of the comparison.
constexpr int kReceiversBlock = 40, kReceiversSettle = 12;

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
        } else if (std::strcmp(argv[i], "--compare-receivers") == 0) {
            a.compareReceivers = true;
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
    double draws = 0, triangles = 0, sceneFragments = 0, lookupFragments = 0, skyFragments = 0,
           lightFragments = 0, uiFragments = 0;
    double scenePassed = 0, lookupPassed = 0, skyPassed = 0;  // of the depth test
    int objectsDrawn = 0, objects = 0;
    // Frames over the goal after the level's first second, and what they had going on.
    int slowFrames = 0, slowWithStillShadows = 0, slowWithCellRebuilds = 0, slowWithUploads = 0;
    int stillShadowFrames = 0;
    // With --compare: seconds and frames drawn each way.
    double keptSeconds = 0, everySeconds = 0;
    double keptThreadMs = 0, everyThreadMs = 0;  // the main thread's CPU time each way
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
    bench::FrameClock clock;
    session.loop().setAfterFrame([&clock] { clock.afterFrame(); });
    std::vector<bench::FrameSplit> splits;
    // The slow frames, described once the levels are done so the table stays whole.
    std::vector<std::string> slowLines;

    const double fillBefore = bench::fillCeilingFps(session.window());
    std::printf("\n[%s] %s\n", bench::coresDescription().c_str(),
                session.window().glDescription().c_str());
    std::printf(
        "level  frames/s  of fill  mean ms  worst ms  draws  triangles  fragments: scene (lookup)"
        "    sky  lights     UI  objects drawn / seen   passed the depth test: scene (lookup)"
        "    sky\n");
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
        const bool alternate =
            args.compare || args.compareEffects || args.compareReceivers || args.compareSplit;
        std::vector<engine::MeshRenderer*> nonReceivers;
        for (engine::Component* c : engine.scene().order()) {
            auto* r = dynamic_cast<engine::MeshRenderer*>(c);
            if (r && !r->receiveShadows) nonReceivers.push_back(r);
        }
        const int block = args.compareReceivers ? kReceiversBlock : kCompareBlock;
        auto start = Clock::now();
        for (int i = 0; i < args.frames; ++i) {
            // "every": the block drawn the other way (casters every frame, no effects, or
            // lookups everywhere).
            bool every = alternate && (i / block) % 2 == 1;
            settings.cacheStillShadows = kept && !(every && args.compare);
            settings.effects = effects && !(every && args.compareEffects);
            if (args.compareReceivers && i % block == 0)
                for (engine::MeshRenderer* r : nonReceivers) r->receiveShadows = every;
            const bool counted = !args.compareReceivers || i % block >= kReceiversSettle;
            // Compared both ways even where the game would not split (on two cores).
            settings.splitMainPass = args.compareSplit ? !every : split;
            clock.start();
            rt.turn(nullptr);
            const bench::FrameSplit frame = clock.stop();
            splits.push_back(frame);
            const double ms = frame.wallMs;
            if (counted) {
                (every ? f.everySeconds : f.keptSeconds) += ms / 1e3;
                (every ? f.everyThreadMs : f.keptThreadMs) += frame.threadCpuMs;
                ++(every ? f.everyFrames : f.keptFrames);
            }
            f.worstMs = std::max(f.worstMs, ms);
            const engine::FrameStats& stats = rt.render().stats();
            f.turn += engine::ThreadSpan{frame.wallMs, frame.threadCpuMs};
            f.gather += stats.gather;
            f.plan += stats.plan;
            f.issue += stats.issue;
            f.present += stats.present;
            if (stats.stillShadowsDrawn) ++f.stillShadowFrames;
            if (ms > kGoalWorstMs) {
                char line[320];
                std::snprintf(line, sizeof line,
                              "  level %d frame %d: %.1f ms = frame %.1f (drawing %.1f) + present "
                              "%.1f; main thread ran %.1f ms (%ld preemptions), the process %.1f "
                              "(%.2f cores); "
                              "%d draws, %lld triangles\n",
                              level, i, ms, frame.frameMs, stats.cpuMilliseconds, frame.presentMs,
                              frame.threadCpuMs, frame.preemptions, frame.processCpuMs,
                              frame.processCpuMs / ms, stats.drawCalls,
                              static_cast<long long>(stats.triangles));
                slowLines.emplace_back(line);
                ++f.slowFrames;
                if (stats.stillShadowsDrawn) ++f.slowWithStillShadows;
                if (stats.cellsRebuilt > 0) ++f.slowWithCellRebuilds;
                if (stats.bufferUpdates > 0) ++f.slowWithUploads;
            }
            f.draws += stats.drawCalls;
            f.triangles += static_cast<double>(stats.triangles);
            f.sceneFragments += static_cast<double>(stats.sceneFragments);
            f.lookupFragments += static_cast<double>(stats.sceneLookupFragments);
            f.scenePassed += static_cast<double>(stats.scenePassed);
            f.lookupPassed += static_cast<double>(stats.sceneLookupPassed);
            f.skyPassed += static_cast<double>(stats.skyPassed);
            f.skyFragments += static_cast<double>(stats.skyFragments);
            f.lightFragments += static_cast<double>(stats.lightFragments);
            f.uiFragments += static_cast<double>(stats.overlayFragments);
        }
        settings.cacheStillShadows = kept;
        settings.effects = effects;
        for (engine::MeshRenderer* r : nonReceivers) r->receiveShadows = false;
        settings.splitMainPass = split;
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const engine::FrameStats& stats = rt.render().stats();
        f.fps = args.frames / seconds;
        f.meanMs = seconds / args.frames * 1e3;
        for (double* v :
             {&f.draws, &f.triangles, &f.sceneFragments, &f.lookupFragments, &f.skyFragments,
              &f.lightFragments, &f.uiFragments, &f.scenePassed, &f.lookupPassed, &f.skyPassed})
            *v /= args.frames;
        for (engine::ThreadSpan* v : {&f.turn, &f.gather, &f.plan, &f.issue, &f.present}) {
            v->wall /= args.frames;
            v->cpu /= args.frames;
        }
        f.objectsDrawn = stats.objectsDrawn;
        f.objects = stats.objects;
        std::printf(
            "%5d  %8.1f  %7.3f  %7.2f  %8.2f  %5.0f  %9.0f  %15.2fM (%4.2fM)  %5.2fM  %6.0fk  "
            "%5.2fM  %6d / %d  %30.2fM (%4.2fM)  %5.2fM\n",
            level, f.fps, f.fps / fillBefore, f.meanMs, f.worstMs, f.draws, f.triangles,
            f.sceneFragments * 1e-6, f.lookupFragments * 1e-6, f.skyFragments * 1e-6,
            f.lightFragments * 1e-3, f.uiFragments * 1e-6, f.objectsDrawn, f.objects,
            f.scenePassed * 1e-6, f.lookupPassed * 1e-6, f.skyPassed * 1e-6);
        printThreadSplit(f);
        if (alternate && f.everyFrames > 0 && f.keptFrames > 0) {
            double keptFps = f.keptFrames / f.keptSeconds,
                   everyFps = f.everyFrames / f.everySeconds;
            const char* format =
                args.compare ? "       alternate blocks: still shadows kept %.1f fps, drawn every "
                               "frame %.1f fps (%.2fx)\n"
                : args.compareEffects
                    ? "       alternate blocks: effects on %.1f fps, off %.1f fps (%.2fx)\n"
                : args.compareReceivers
                    ? "       alternate blocks: lookups as the content says %.1f fps, "
                      "everywhere %.1f fps (%.2fx)\n"
                    : "       alternate blocks: main pass handed over in two parts %.1f fps, "
                      "whole %.1f fps (%.2fx)\n";
            std::printf(format, keptFps, everyFps, keptFps / everyFps);
            std::printf("       the main thread ran %.2f ms a frame the one way, %.2f the other\n",
                        f.keptThreadMs / f.keptFrames, f.everyThreadMs / f.everyFrames);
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
    const bench::FrameSplit typical = bench::medianOf(splits);
    std::printf(
        "median frame %.1f ms = frame %.1f + present %.1f; main thread ran %.1f ms, the "
        "process %.1f (%.2f cores)\n",
        typical.wallMs, typical.frameMs, typical.presentMs, typical.threadCpuMs,
        typical.processCpuMs, typical.processCpuMs / typical.wallMs);
    for (const std::string& line : slowLines) std::fputs(line.c_str(), stdout);
    if (slow > 0) {
        // The machine's own stalls: a trivial frame takes a few milliseconds, so one that takes
        // more than the median frame's margin to the goal would have pushed a level frame over.
        const double margin = std::max(1.0, kGoalWorstMs - typical.wallMs);
        const bench::TrivialFrames t =
            bench::trivialFrames(session.window(), kStallSeconds, margin);
        std::printf(
            "trivial frames for %.0f s: worst %.1f ms, %d of %d over %.1f ms (the median "
            "frame's margin to %.0f ms); the levels had %d of %d over %.0f ms\n",
            kStallSeconds, t.worstMs, t.slow, t.frames, margin, kGoalWorstMs, slow, frames,
            kGoalWorstMs);
    }
    session.loop().setAfterFrame(nullptr);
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
