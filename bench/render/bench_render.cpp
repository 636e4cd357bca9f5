// Frame rates of the window renderer at 1280×720 on software OpenGL (Mesa's llvmpipe): a level
// of 500 meshes with and without shadows, batched and drawn one object at a time, on all cores
// and on 2 cores (the program runs itself again pinned to cores 0 and 1 with LP_NUM_THREADS=2).
// Without a display it starts its own Xvfb.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/mesh/mesh_builders.h"
#include "platform/mesh/mesh_components.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_meshes.h"
#include "platform/render/render.h"
#include "platform/render/render_components.h"
#include "platform/store/prefs.h"
#include "platform/window/allocator_tuning.h"
#include "platform/window/virtual_display.h"
#include "platform/window/window_session.h"

using namespace engine;

namespace {

constexpr int kWarmupFrames = 12;
constexpr int kBlockFrames = 60;
constexpr int kRounds = 7;

// Seconds along the benchmark's path; every block of frames starts it again at 0 so each row
// is measured over the same views.
double g_pathTime = 0;

// Moves the objects that move in a level: cars along circles, a dent now and then.
class Mover : public Component {
  public:
    float radius = 10, speed = 0.3f, phase = 0;
    Vec3 centre{0, 0.6f, 0};
    bool dents = false;
    void onUpdate() override {
        float a = phase + speed * static_cast<float>(g_pathTime);
        transform().setPosition(centre + Vec3(std::sin(a) * radius, 0, std::cos(a) * radius));
        transform().setEulerAngles({0, glm::degrees(a) + 90, 0});
        if (dents && time().frameCount % 5 == 0) {
            MeshData& m = getComponent<MeshFilter>()->mutableMesh();
            std::size_t i = time().frameCount % m.positions.size();
            m.positions[i] *= 0.995f;
        }
    }
};

class Spinner : public Component {
  public:
    void onUpdate() override {
        transform().setEulerAngles({90, 90 * static_cast<float>(g_pathTime), 0});
    }
};

// The camera drives slowly along the level, as a chase camera would.
class Drive : public Component {
  public:
    void onUpdate() override {
        g_pathTime += time().deltaTime;
        float t = static_cast<float>(g_pathTime);
        transform().setPosition({std::sin(t * 0.2f) * 20, 5, -60 + std::fmod(t * 6, 120.0f)});
        transform().setEulerAngles({14, std::sin(t * 0.3f) * 20, 0});
    }
};

struct Level {
    int meshes = 0;
};

GameObject& meshObject(Engine& e, const char* name, std::shared_ptr<const MeshData> mesh,
                       const char* material, Vec3 at, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
    GameObject& o = e.scene().createObject(name);
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshFilter>().setMesh(std::move(mesh));
    o.addComponent<MeshRenderer>().material = Material{material};
    return o;
}

// 500 meshes laid out like a level 240 m long: a ground, road pieces, walls and pillars made
// once each, repeated props (boxes, coins, ramps, cones), cars that move and one that dents.
Level buildLevel(Engine& e) {
    Level level;
    std::srand(7);
    auto rnd = [](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
    };
    // As level content sets it: flat ground receives shadows and casts none.
    meshObject(e, "Ground", std::make_shared<MeshData>(buildPlane({300, 300}, 10, 10)), "grass",
               {0, 0, 0})
        .getComponent<MeshRenderer>()
        ->castShadows = false;
    ++level.meshes;
    // Unique, still geometry: 160 pieces of road, kerb and wall.
    for (int i = 0; i < 160; ++i) {
        Vec3 size{rnd(2, 8), rnd(0.2f, 3), rnd(2, 10)};
        const char* m = i % 3 == 0 ? "asphalt" : i % 3 == 1 ? "concrete" : "wood";
        meshObject(e, "Piece", std::make_shared<MeshData>(buildBox(size, 1)), m,
                   {rnd(-60, 60), size.y * 0.5f, rnd(-120, 120)}, {0, rnd(0, 180), 0});
    }
    level.meshes += 160;
    // Repeated props: shared meshes.
    auto box = std::make_shared<const MeshData>(buildBox({1, 1, 1}, 1));
    auto coin = std::make_shared<const MeshData>(buildUprightCylinder(0.4f, 0.08f, 20));
    auto ramp = std::make_shared<const MeshData>(buildRamp(3, 1.2f, 5));
    auto ball = std::make_shared<const MeshData>(buildSphere(0.5f, 16, 12));
    const char* colours[] = {"red", "blue", "yellow", "orange", "green", "white"};
    for (int i = 0; i < 150; ++i) {
        meshObject(e, "Box", box, colours[i % 6], {rnd(-50, 50), 0.5f, rnd(-120, 120)},
                   {0, rnd(0, 90), 0});
    }
    for (int i = 0; i < 100; ++i) {
        GameObject& c =
            meshObject(e, "Coin", coin, "coin", {rnd(-30, 30), 1, rnd(-120, 120)}, {90, 0, 0});
        c.addComponent<Spinner>();
    }
    for (int i = 0; i < 40; ++i)
        meshObject(e, "Ramp", ramp, "concrete", {rnd(-40, 40), 0.6f, rnd(-110, 110)},
                   {0, rnd(0, 360), 0});
    for (int i = 0; i < 38; ++i)
        meshObject(e, "Ball", ball, colours[i % 6], {rnd(-40, 40), 0.5f, rnd(-110, 110)});
    level.meshes += 150 + 100 + 40 + 38;
    // Traffic: each car its own body, moving every frame; the player's car dents.
    for (int i = 0; i < 11; ++i) {
        GameObject& car = meshObject(
            e, "Car", std::make_shared<MeshData>(buildBox({1.8f, 1.2f, 4}, 4)), colours[i % 6], {});
        Mover& m = car.addComponent<Mover>();
        m.radius = 8 + 4.0f * static_cast<float>(i);
        m.phase = static_cast<float>(i);
        m.dents = i == 0;
    }
    level.meshes += 11;
    return level;
}

struct Figures {
    double fps = 0;
    double frameMs = 0;
    double renderCpuMs = 0;   // gathering, batching and issuing, main thread
    double processCpuMs = 0;  // every thread of the process, per frame (llvmpipe's included)
    double drawCalls = 0;
    double triangles = 0;
};

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// One block of frames after a short warm-up (long enough for still meshes to be merged).
Figures measureBlock(WindowSession& session, Render& render) {
    g_pathTime = 0;
    for (int i = 0; i < kWarmupFrames; ++i) session.loop().turn();
    Figures f;
    double cpu0 = processCpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlockFrames; ++i) {
        session.loop().turn();
        f.renderCpuMs += render.stats().cpuMilliseconds;
        f.drawCalls += render.stats().drawCalls;
        f.triangles += static_cast<double>(render.stats().triangles);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double cpu = processCpuSeconds() - cpu0;
    f.fps = kBlockFrames / wall;
    f.frameMs = wall * 1000 / kBlockFrames;
    f.renderCpuMs /= kBlockFrames;
    f.drawCalls /= kBlockFrames;
    f.triangles /= kBlockFrames;
    f.processCpuMs = cpu * 1000 / kBlockFrames;
    return f;
}

// The block with the median frame rate: other work on the machine slows some blocks down, and
// the median does not follow them.
Figures median(std::vector<Figures> blocks) {
    std::sort(blocks.begin(), blocks.end(),
              [](const Figures& a, const Figures& b) { return a.fps < b.fps; });
    return blocks[blocks.size() / 2];
}

// `targetFps` is what the dynamic-resolution row aims for on this many cores.
int runAll(const char* coresLabel, float targetFps) {
    Log log;
    log.setEchoToStderr(false);
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    registerRenderComponents(registry);
    registerMeshComponents(registry);
    Engine engine(log, *prefs, registry, GAME_CONTENT_DIR);
    Render render(engine);
    engine.addSystem(render);
    engine.provide<Render>(&render);
    Input input;
    WindowOptions windowOptions;
    windowOptions.vsync = false;
    windowOptions.dynamicResolution = false;  // one row turns it on
    WindowLoopOptions loopOptions;
    loopOptions.pace = false;
    loopOptions.fixedFrameSeconds = 1.0 / 60;  // the same camera path in every run
    auto session = WindowSession::open(engine, render, input, windowOptions, loopOptions);
    if (!session) {
        std::fprintf(stderr, "bench_render: %s\n", session.error().c_str());
        return 1;
    }
    Level level = buildLevel(engine);
    GameObject& cam = engine.scene().createObject("Camera");
    cam.addComponent<Camera>();
    cam.addComponent<Drive>();
    render.setSkybox(Material{"day_sky"});

    int width = 0, height = 0;
    session.value()->window().drawableSize(width, height);
    const char* threads = std::getenv("LP_NUM_THREADS");
    cpu_set_t usable;
    sched_getaffinity(0, sizeof usable, &usable);
    std::printf("\n[%s cores: %d usable, LP_NUM_THREADS=%s] %dx%d, %s, %d meshes\n", coresLabel,
                CPU_COUNT(&usable), threads ? threads : "(all)", width, height,
                session.value()->window().glDescription().c_str(), level.meshes);
    std::printf("  %-26s %-8s %6s %8s %9s %7s %10s %13s %15s\n", "drawing", "shadows", "scale",
                "fps", "frame ms", "draws", "triangles", "render cpu ms", "process cpu ms");
    struct Variant {
        const char* name;
        bool batching, shadows, dynamic;
    };
    const Variant variants[] = {
        {"batched", true, true, false},
        {"batched", true, false, false},
        {"one draw per object", false, true, false},
        {"one draw per object", false, false, false},
        {"batched, dynamic scale", true, true, true},
    };
    constexpr int kVariants = 5;
    render.settings().targetFrameMilliseconds = 1000.0f / targetFps;
    float dynamicScale = 1;
    // Rounds over all variants in turn, so a busy spell on the machine spreads over all of them.
    // The dynamic row keeps its scale from round to round and settles in the first.
    std::vector<Figures> blocks[kVariants];
    std::vector<float> scales;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kVariants; ++i) {
            const Variant& v = variants[i];
            render.settings().batching = v.batching;
            render.settings().shadows = v.shadows;
            render.settings().dynamicResolution = v.dynamic;
            render.settings().renderScale = v.dynamic ? dynamicScale : 1.0f;
            if (v.dynamic && round == 0) {
                for (int f = 0; f < 300; ++f) session.value()->loop().turn();
            }
            blocks[i].push_back(measureBlock(*session.value(), render));
            if (v.dynamic) {
                dynamicScale = render.settings().renderScale;
                scales.push_back(dynamicScale);
            }
        }
    }
    double fps[kVariants] = {};
    for (int i = 0; i < kVariants; ++i) {
        const Variant& v = variants[i];
        Figures f = median(blocks[i]);
        fps[i] = f.fps;
        std::sort(scales.begin(), scales.end());
        float scale = v.dynamic ? scales[scales.size() / 2] : 1.0f;
        std::printf("  %-26s %-8s %6.2f %8.1f %9.2f %7.0f %10.0f %13.2f %15.2f\n", v.name,
                    v.shadows ? "on" : "off", scale, f.fps, f.frameMs, f.drawCalls, f.triangles,
                    f.renderCpuMs, f.processCpuMs);
    }
    std::printf(
        "  batching gain: %.2fx with shadows, %.2fx without; shadows cost %.0f%% of the batched "
        "frame rate\n",
        fps[0] / fps[2], fps[1] / fps[3], 100 * (1 - fps[0] / fps[1]));
    std::printf("  goal %.0f fps with shadows: %s at full size, %s with dynamic scale\n", targetFps,
                fps[0] >= targetFps ? "held" : "missed",
                fps[4] >= targetFps * 0.97 ? "held" : "missed");
    std::fflush(stdout);
    return 0;
}

// The same benchmark in a child pinned to cores 0 and 1, with llvmpipe told to use 2 threads.
int runOnTwoCores(const char* self) {
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(0, &set);
        CPU_SET(1, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
        setenv("LP_NUM_THREADS", "2", 1);
        execl(self, self, "--two-cores-child", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // As the game does at start-up: llvmpipe's per-draw cost depends on it.
    tuneAllocatorForSoftwareGl();
    bool child = argc > 1 && std::strcmp(argv[1], "--two-cores-child") == 0;
    if (child) return runAll("2", 60);

    std::unique_ptr<VirtualDisplay> display;
    if (!std::getenv("DISPLAY") || std::getenv("BENCH_RENDER_OWN_DISPLAY")) {
        std::string error;
        display = VirtualDisplay::start(1920, 1080, &error);
        if (!display) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return 1;
        }
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::printf(
        "render benchmark: median of %d blocks of %d frames per row, fixed 1/60 s steps, no "
        "vsync\n",
        kRounds, kBlockFrames);
    int rc = runAll("all", 120);
    std::fflush(stdout);
    if (rc == 0) rc = runOnTwoCores("/proc/self/exe");
    return rc;
}
