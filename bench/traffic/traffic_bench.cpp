// Prints what the waypoint traffic costs per frame: the per-frame step of a crowd of 200
// vehicles (three look-ahead rays each) through our engine, against the 600 rays alone cast
// with bare Bullet calls in an equivalent world in the same run.
//
//   bench_traffic                      runs the benchmark on bench/traffic/crowd.json
//   bench_traffic --write-scene FILE   writes the crowd scene from its layout

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bare_ray_world.h"
#include "crowd_layout.h"
#include "game/traffic/register_traffic_components.h"
#include "game/traffic/way_points_driver.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_manager.h"
#include "platform/core/system.h"
#include "platform/debug/debug_lines.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_host.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// One physics step a frame: the vehicles drive once per physics step, so every frame then
// holds one traffic step, and the bare rays cast once a frame match it.
constexpr double kFrame = 0.02;

double microsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times the physics-step hooks of the frame, where the vehicles' drivers do their work: the
// start mark runs first in scene order (on the first root object), the end mark last (on an
// object made after the scene loaded).
struct PhaseTotal {
    Clock::time_point start;
    double total = 0;
};
class PhaseStart : public Component {
  public:
    PhaseTotal* phase = nullptr;
    void onPhysicsStep() override { phase->start = Clock::now(); }
};
class PhaseEnd : public Component {
  public:
    PhaseTotal* phase = nullptr;
    void onPhysicsStep() override { phase->total += microsBetween(phase->start, Clock::now()); }
};

struct Crowd : test::EngineHost {
    std::unique_ptr<PhysicsWorld> world;
    std::unique_ptr<DebugLines> lines;
    PhaseTotal updates;
    std::vector<game::WayPointsDriver*> drivers;

    explicit Crowd(const std::string& sceneFile) : EngineHost("") {
        registerPhysicsComponents(registry);
        game::registerTrafficComponents(registry);
        world = std::make_unique<PhysicsWorld>(*engine);
        // As in the headless game: the lines are asked for and not kept.
        lines = std::make_unique<DebugLines>(engine->time());
        lines->setEnabled(false);
        engine->provide<DebugLines>(lines.get());
        auto content = loadSceneFile(sceneFile, registry, engine->assets());
        if (!content) {
            std::fprintf(stderr, "%s\n", content.error().c_str());
            std::exit(1);
        }
        engine->scenes().loadNow(std::move(*content), "Crowd", 0);
        engine->scene().roots().front()->addComponent<PhaseStart>().phase = &updates;
        engine->scene().createObject("PhaseEnd").addComponent<PhaseEnd>().phase = &updates;
        for (const auto& root : engine->scene().roots())
            for (std::size_t i = 0; i < root->childCount(); ++i)
                if (auto* d = root->child(i)->getComponent<game::WayPointsDriver>())
                    drivers.push_back(d);
    }
    ~Crowd() {
        engine->destroyScene();
        world.reset();
        engine.reset();
    }
    int stopped() const {
        return int(
            std::count_if(drivers.begin(), drivers.end(), [](auto* d) { return d->speed() == 0; }));
    }
    // How many waypoints the vehicles reached since the last call.
    int reached() {
        if (indices.empty()) indices.assign(drivers.size(), 0);
        int n = 0;
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            n += drivers[i]->waypointIndex() != indices[i];
            indices[i] = drivers[i]->waypointIndex();
        }
        return n;
    }
    // The farthest any vehicle is from the route's polyline.
    float farthestFromRoute() const {
        GameObject* route = engine->scene().find("Route");
        float worst = 0;
        for (auto* d : drivers) {
            Vec3 p = d->transform().position();
            float best = 1e9f;
            for (std::size_t i = 0; i < route->childCount(); ++i) {
                Vec3 a = route->child(i)->transform().position();
                Vec3 b = route->child((i + 1) % route->childCount())->transform().position();
                float u = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
                best = std::min(best, glm::distance(p, a + u * (b - a)));
            }
            worst = std::max(worst, best);
        }
        return worst;
    }
    std::vector<std::int32_t> indices;
};

int writeScene(const char* path) {
    std::ofstream out(path);
    out << bench::crowdScene().dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("wrote %s\n", path);
    return 0;
}

int run(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-scene") == 0) return writeScene(argv[2]);
    const std::string sceneFile = std::string(BENCH_TRAFFIC_DIR) + "/crowd.json";
    {
        std::ifstream in(sceneFile);
        nlohmann::json onDisk = nlohmann::json::parse(in, nullptr, false);
        if (onDisk != bench::crowdScene()) {
            std::printf(
                "note: %s differs from the crowd layout; run bench_traffic --write-scene %s\n",
                sceneFile.c_str(), sceneFile.c_str());
        }
    }

    Crowd crowd(sceneFile);
    const int vehicles = int(crowd.drivers.size());
    crowd.engine->frame(kFrame);
    bench::BareRayWorld bare(crowd.engine->scene());
    std::printf(
        "crowd: %d waypoint vehicles (3 rays of 8 each) on one 8-point looping route with a "
        "signal volume per point, among 140 buildings and barriers on a ground plane; %d bodies "
        "in our world, %d in the bare one\n",
        vehicles, crowd.world->bodyCount(), bare.bodyCount());

    // Ten seconds for the platoons to settle into their stop and go.
    for (int i = 0; i < int(10 / kFrame); ++i) crowd.engine->frame(kFrame);
    crowd.reached();

    const int rounds = 7, frames = 300;
    std::vector<double> ours, theirs, ratios, wholes;
    long bareHits = 0, stoppedSum = 0;
    int advances = 0;
    for (int r = 0; r < rounds; ++r) {
        crowd.updates.total = 0;
        double bareTotal = 0, whole = 0;
        for (int f = 0; f < frames; ++f) {
            auto t0 = Clock::now();
            crowd.engine->frame(kFrame);
            whole += microsBetween(t0, Clock::now());
            advances += crowd.reached();
            stoppedSum += crowd.stopped();
            bare.follow();
            bare.aim();
            auto b0 = Clock::now();
            bareHits += bare.cast();
            bareTotal += microsBetween(b0, Clock::now());
        }
        ours.push_back(crowd.updates.total / frames);
        theirs.push_back(bareTotal / frames);
        ratios.push_back(ours.back() / theirs.back());
        wholes.push_back(whole / frames);
    }
    const double o = median(ours), b = median(theirs);
    std::printf(
        "traffic step (the physics-step hooks):     %7.1f us per frame = %6.0f ns per vehicle"
        " (median of %d rounds of %d frames)\n",
        o, o * 1000 / vehicles, rounds, frames);
    std::printf(
        "600 bare Bullet rays of 8, same origins:     %7.1f us per frame = %6.0f ns per vehicle\n",
        b, b * 1000 / vehicles);
    std::printf(
        "ratio traffic step / bare rays:              %7.2f x  (median of the rounds' ratios; "
        "goal <= 1.2 x, better below 1)\n",
        median(ratios));
    std::printf("  rounds' ratios:");
    for (double q : ratios) std::printf(" %.2f", q);
    std::printf("\n  whole frame (physics step, hooks, end of frame): %.1f us\n", median(wholes));

    // The queries alone, from the same origins in our world: one parallel query per vehicle
    // against three single raycast() calls, which is what the driver would pay without the
    // parallel query (those also meet the caster's own body and run its narrow phase, since a
    // vehicle's box under an offset is a compound the inside test does not cover).
    {
        const auto& from = bare.origins();
        const auto& along = bare.directions();
        std::vector<const Rigidbody*> own;
        for (auto* d : crowd.drivers) own.push_back(d->getComponent<Rigidbody>());
        std::array<RaycastHit, 3> hits;
        RaycastHit single;
        std::vector<double> fan, three;
        long fanHits = 0, singleHits = 0;
        for (int r = 0; r < rounds; ++r) {
            auto t0 = Clock::now();
            for (int rep = 0; rep < 50; ++rep)
                for (std::size_t v = 0; v < own.size(); ++v) {
                    std::uint32_t got = crowd.world->raycastParallel({&from[v * 3], 3},
                                                                     along[v * 3], 8, hits, own[v]);
                    fanHits += std::popcount(got);
                }
            auto t1 = Clock::now();
            for (int rep = 0; rep < 50; ++rep)
                for (std::size_t i = 0; i < from.size(); ++i)
                    singleHits += crowd.world->raycast(from[i], along[i], 8, single);
            auto t2 = Clock::now();
            fan.push_back(microsBetween(t0, t1) / 50);
            three.push_back(microsBetween(t1, t2) / 50);
        }
        std::printf(
            "  queries alone in our world: %d raycastParallel %.1f us, %zu raycast %.1f us "
            "(%.2f x); hits %ld vs %ld\n",
            vehicles, median(fan), from.size(), median(three), median(fan) / median(three),
            fanHits / (rounds * 50), singleHits / (rounds * 50));
    }
    std::printf(
        "  work done: %.1f of 600 bare rays hit per frame; %.1f of %d vehicles standing per frame; "
        "%d waypoints reached in %d frames; no vehicle farther than %.1f from the route\n",
        double(bareHits) / (rounds * frames), double(stoppedSum) / (rounds * frames), vehicles,
        advances, rounds * frames, crowd.farthestFromRoute());

    // What the engine's walk over the scene's other components costs in the same phase.
    for (auto* d : crowd.drivers) d->setEnabled(false);
    crowd.updates.total = 0;
    for (int f = 0; f < frames; ++f) crowd.engine->frame(kFrame);
    std::printf(
        "  of the traffic step, the engine's walk with every driver disabled: %.1f us per frame\n",
        crowd.updates.total / frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A throw from the scene's JSON is a message and exit code 1, not an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_traffic: %s\n", e.what());
        return 1;
    }
}
