// The renderer on a real level's frame at 1280×720 on software OpenGL (Mesa's llvmpipe): level
// 6 of "GamePlay" (or --level N) driven by the autopilot for 5 s, then held still (time scale
// 0), so every row draws the same picture with the HUD over it. Rows change one setting each
// against the game's own; they take turns in rounds and each keeps the median of its blocks,
// so a busy spell on the machine spreads over all of them. Every row gives its frame rate as a
// share of a trivial full-screen fill measured in the same run, with triangles, draws and
// fragment shader runs per pass, on all cores and again pinned to 2 cores with
// LP_NUM_THREADS=2. Without a display it starts its own Xvfb. The particle rows add a cloud of
// smoke sprites and sparks in front of the camera, as a long slide into a wall would make.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "bench/common/fill_ceiling.h"
#include "bench/common/two_cores.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"
#include "platform/window/virtual_display.h"
#include "platform/window/window_session.h"

using namespace engine;

namespace {

constexpr int kWarmUp = 300;  // the countdown and the start: 5 s of game time
constexpr int kBlockFrames = 40;
constexpr int kRounds = 7;

struct Figures {
    double fps = 0, frameMs = 0, draws = 0, triangles = 0;
    double shadowFragments = 0, sceneFragments = 0, lookupFragments = 0, skyFragments = 0,
           uiFragments = 0;
    double particleFragments = 0, particles = 0;
};

Figures measureBlock(game::GameRuntime& rt) {
    // The fragment counts arrive a frame late: one frame first so they belong to this row.
    rt.turn(nullptr);
    Figures f;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlockFrames; ++i) {
        rt.turn(nullptr);
        const FrameStats& s = rt.render().stats();
        f.draws += s.drawCalls;
        f.triangles += static_cast<double>(s.triangles);
        f.shadowFragments += static_cast<double>(s.shadowFragments);
        f.sceneFragments += static_cast<double>(s.sceneFragments);
        f.lookupFragments += static_cast<double>(s.sceneLookupFragments);
        f.skyFragments += static_cast<double>(s.skyFragments);
        f.uiFragments += static_cast<double>(s.overlayFragments);
        f.particleFragments += static_cast<double>(s.particleFragments);
        f.particles += s.particles;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.fps = kBlockFrames / wall;
    f.frameMs = wall * 1000 / kBlockFrames;
    for (double* v :
         {&f.draws, &f.triangles, &f.shadowFragments, &f.sceneFragments, &f.lookupFragments,
          &f.skyFragments, &f.uiFragments, &f.particleFragments, &f.particles})
        *v /= kBlockFrames;
    return f;
}

Figures median(std::vector<Figures> blocks) {
    std::sort(blocks.begin(), blocks.end(),
              [](const Figures& a, const Figures& b) { return a.fps < b.fps; });
    return blocks[blocks.size() / 2];
}

// Which meshes get shadow lookups: as the content says, also the floor and the far world, or
// none (the shadow map is still drawn, so the row weighs the lookups alone).
enum class Lookups { AsContent, Everywhere, Nowhere };

struct Variant {
    const char* name;
    std::function<void(RenderSettings&)> change;
    int smoke = 0;   // covering sprites of the bench's own cloud
    int sparks = 0;  // glowing ones
    Lookups lookups = Lookups::AsContent;
};

// Frames a renderer whose flag changed needs to be baked into a cell again.
constexpr int kSettleFrames = 12;

// Two emitters of the bench's own, 6 to 14 m ahead of the shown camera, that hold whatever
// cloud a row asks for: time stands still, so the particles neither move nor die.
struct Cloud {
    ParticleEmitter* smoke = nullptr;
    ParticleEmitter* sparks = nullptr;

    static ParticleEmitter& make(Engine& engine, const char* name, bool additive, float size) {
        Camera* camera = Camera::shown(engine.scene());
        const Transform& eye = camera->transform();
        GameObject& o = engine.scene().createObject(name);
        o.transform().setPosition(eye.position() + eye.forward() * 10.0f - eye.up() * 1.0f);
        auto& e = o.addComponent<ParticleEmitter>();
        e.speed = 0;
        e.lifetime = 1e6f;
        e.extent = Vec3(3, 1, 4);
        e.startSize = e.endSize = size;
        e.startColor = additive ? Color{1, 0.8f, 0.3f, 1} : Color{0.85f, 0.85f, 0.85f, 0.45f};
        e.endColor = e.startColor;
        e.additive = additive;
        e.maxParticles = 100000;
        return e;
    }
    void show(int smokeCount, int sparkCount) {
        smoke->clear();
        sparks->clear();
        smoke->emit(smokeCount);
        sparks->emit(sparkCount);
    }
};

int run(int level, bool twoCores) {
    Log log;
    log.setEchoToStderr(false);
    auto prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    game::registerComponents(registry);
    auto runtime = game::GameRuntime::create(log, *prefs, registry, {GAME_CONTENT_DIR, true, true});
    if (!runtime) {
        std::fprintf(stderr, "bench_render: %s\n", runtime.error().c_str());
        return 1;
    }
    game::GameRuntime& rt = **runtime;
    Engine& engine = rt.engine();
    if (!engine.scenes().readBuildList()) return 1;
    WindowSession& session = *rt.window();
    session.loop().setPaced(false);
    session.window().setVsync(false);
    prefs->setInt("Level", level);
    prefs->setInt("Vehicle", 1);
    prefs->setInt("Mode", 0);
    if (Status s = engine.scenes().loadNow("GamePlay"); !s) {
        std::fprintf(stderr, "bench_render: %s\n", s.error().c_str());
        return 1;
    }
    rt.autopilot().on = true;
    for (int i = 0; i < kWarmUp; ++i) rt.turn(nullptr);
    engine.time().timeScale = 0;  // the same picture from here on
    RenderSettings& settings = rt.render().settings();
    settings.countFragments = true;
    const RenderSettings game = settings;
    Cloud cloud{&Cloud::make(engine, "BenchSmoke", false, 1.2f),
                &Cloud::make(engine, "BenchSparks", true, 0.12f)};

    const Variant variants[] = {
        {"as the game draws it", [](RenderSettings&) {}},
        {"shadows off", [](RenderSettings& s) { s.shadows = false; }},
        {"every caster every frame", [](RenderSettings& s) { s.cacheStillShadows = false; }},
        {"shadow filter 2x2", [](RenderSettings& s) { s.shadowFilter = ShadowFilter::Bilinear; }},
        {"shadow filter nearest",
         [](RenderSettings& s) { s.shadowFilter = ShadowFilter::Nearest; }},
        {"shadow map 2048", [](RenderSettings& s) { s.shadowMapSize = 2048; }},
        {"sky worked out per pixel", [](RenderSettings& s) { s.skyDome = false; }},
        {"one draw per object", [](RenderSettings& s) { s.batching = false; }},
        {"scene at 0.75, stretched", [](RenderSettings& s) { s.renderScale = 0.75f; }},
        {"effects off", [](RenderSettings& s) { s.effects = false; }},
        {"+ 100 smoke, 100 sparks", [](RenderSettings&) {}, 100, 100},
        {"+ 400 smoke, 400 sparks", [](RenderSettings&) {}, 400, 400},
        {"lookups on floor and world", [](RenderSettings&) {}, 0, 0, Lookups::Everywhere},
        {"no lookups, map still drawn", [](RenderSettings&) {}, 0, 0, Lookups::Nowhere},
    };
    std::vector<std::pair<MeshRenderer*, bool>> receivers;  // and what the content says
    for (Component* c : engine.scene().order()) {
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) receivers.emplace_back(r, r->receiveShadows);
    }
    auto setLookups = [&](Lookups l) {
        for (auto& [r, own] : receivers)
            r->receiveShadows = l == Lookups::AsContent ? own : l == Lookups::Everywhere;
    };
    Lookups lookups = Lookups::AsContent;
    constexpr int kVariants = sizeof variants / sizeof variants[0];
    std::vector<Figures> blocks[kVariants];
    std::vector<double> fills;
    for (int round = 0; round < kRounds; ++round) {
        fills.push_back(bench::fillCeilingFps(session.window(), 60));
        for (int i = 0; i < kVariants; ++i) {
            settings = game;
            variants[i].change(settings);
            cloud.show(variants[i].smoke, variants[i].sparks);
            if (variants[i].lookups != lookups) {
                lookups = variants[i].lookups;
                setLookups(lookups);
                for (int k = 0; k < kSettleFrames; ++k) rt.turn(nullptr);
            }
            blocks[i].push_back(measureBlock(rt));
        }
    }
    settings = game;
    cloud.show(0, 0);
    setLookups(Lookups::AsContent);
    std::sort(fills.begin(), fills.end());
    const double fill = fills[fills.size() / 2];

    int width = 0, height = 0;
    session.window().drawableSize(width, height);
    std::printf("\n[%s cores: %s] %dx%d, %s\n", twoCores ? "2" : "all",
                bench::coresDescription().c_str(), width, height,
                session.window().glDescription().c_str());
    std::printf(
        "  level %d held still after %d frames; the game's settings: shadows %s, filter %s, "
        "map %d, %s\n",
        level, kWarmUp, game.shadows ? "on" : "off",
        game.shadowFilter == ShadowFilter::Nearest ? "nearest" : "2x2", game.shadowMapSize,
        game.softwareRasteriser ? "software tier" : "GPU tier");
    std::printf("  trivial full-screen fill: %.0f fps (median of %d, %.0f to %.0f)\n", fill,
                kRounds, fills.front(), fills.back());
    std::printf("  %-26s %7s %8s %8s %6s %9s %6s   fragment runs: %6s %6s %8s %6s %6s %6s\n", "row",
                "fps", "of fill", "frame ms", "draws", "triangles", "quads", "shadow", "scene",
                "(lookup)", "sky", "UI", "fx");
    double base = 0;
    for (int i = 0; i < kVariants; ++i) {
        Figures f = median(blocks[i]);
        if (i == 0) base = f.fps;
        std::printf(
            "  %-26s %7.1f %8.3f %8.2f %6.0f %9.0f %6.0f  %20.2fM %5.2fM (%5.2fM) %5.2fM %5.2fM "
            "%5.2fM\n",
            variants[i].name, f.fps, f.fps / fill, f.frameMs, f.draws, f.triangles, f.particles,
            f.shadowFragments * 1e-6, f.sceneFragments * 1e-6, f.lookupFragments * 1e-6,
            f.skyFragments * 1e-6, f.uiFragments * 1e-6, f.particleFragments * 1e-6);
        if (i > 0 && std::strcmp(variants[i].name, "scene at 0.75, stretched") == 0) {
            std::printf(
                "  dynamic resolution on this machine: %s (%.2fx the full-size frame "
                "rate)\n",
                f.fps > base ? "a gain" : "no gain", f.fps / base);
        }
    }
    std::fflush(stdout);
    return 0;
}

int levelFrom(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0) return std::clamp(std::atoi(argv[i + 1]), 1, 10);
    }
    return 6;
}

}  // namespace

int main(int argc, char** argv) {
    int level = levelFrom(argc, argv);
    if (bench::isTwoCoresChild(argc, argv)) return run(level, true);

    std::unique_ptr<VirtualDisplay> display;
    if (!std::getenv("DISPLAY")) {
        std::string error;
        display = VirtualDisplay::start(1280, 720, &error);
        if (!display) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return 1;
        }
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::printf(
        "render benchmark: a level's frame, median of %d blocks of %d frames per row, no vsync\n",
        kRounds, kBlockFrames);
    int rc = run(level, false);
    if (rc == 0) rc = bench::runOnTwoCores(argc, argv);
    return rc;
}
