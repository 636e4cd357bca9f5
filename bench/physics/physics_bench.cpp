// Prints what one frame of physics costs through our layer against the same world driven by
// bare Bullet calls, and what rebuilding a dented body's collider costs.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bare_bullet_world.h"
#include "bench_scene.h"
#include "platform/core/engine.h"
#include "platform/core/engine_internals.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/mesh/mesh_library.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/vehicle_components.h"
#include "platform/vehicle/vehicle_garage.h"
#include "platform/vehicle/vehicle_mesh_builder.h"
#include "platform/vehicle/vehicle_spawner.h"
#include "tests/support/engine_host.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// A traffic box as the game's waypoint traffic works: moved by code every frame, looking
// ahead with three rays.
class BenchTraffic : public Component {
  public:
    int index = 0;
    // Points at the counter in LayerWorld that the traffic boxes share. It is dereferenced without
    // a check, so it and world must be set before the first update.
    long* hits = nullptr;
    PhysicsWorld* world = nullptr;
    void onUpdate() override {
        Vec3 p = bench::advance(transform().position(), index);
        transform().setPosition(p);
        // The three starting points are spread along the world x axis, not the box's own right, so
        // they span its width while it faces along z. They use the position just set, and each
        // call's result is added straight to the tally.
        for (float dx : {0.6f, 0.0f, -0.6f}) {
            RaycastHit hit;
            *hits += world->raycast({p.x + dx, p.y + 0.5f, p.z}, transform().forward(),
                                    bench::kRayLength, hit);
        }
    }
};

// Counts on the receiving side: every trigger volume carries one of these, and all of them add to
// the same total.
class EntryCounter : public Component {
  public:
    long* count = nullptr;
    void onTriggerEnter(GameObject&) override { ++*count; }
};

struct LayerWorld : test::EngineHost {
    MeshLibrary meshes;
    VehicleGarage garage;
    std::unique_ptr<PhysicsWorld> world;
    DriveController* car = nullptr;
    long hits = 0;
    long entries = 0;

    // Component types are registered before any object is created, and the meshes and garage are
    // handed to the engine before the objects that name or need them. The garage is a copy, so
    // this world does not depend on the caller's.
    explicit LayerWorld(const VehicleGarage& g) : EngineHost(""), garage(g) {
        registerPhysicsComponents(registry);
        registerVehicleComponents(registry);
        world = std::make_unique<PhysicsWorld>(*engine);
        // The engine receives plain addresses of members here, which is why the destructor has to
        // end the engine before those members go.
        engine->provide<MeshLibrary>(&meshes);
        engine->provide<VehicleGarage>(&garage);
        garage.registerMeshes(meshes, nullptr);
        meshes.add("track", [] { return bench::trackMesh(); });
        Scene& scene = engine->scene();
        GameObject& track = scene.createObject("Track");
        track.addComponent<MeshFilter>().mesh.name = "track";
        track.addComponent<MeshCollider>();
        GameObject& c =
            spawnVehicle(scene, garage.vehicles().front(), {0, 0.6f, 0}, Quat(1, 0, 0, 0), false);
        car = c.getComponent<DriveController>();
        car->throttleInput = bench::kCarThrottle;
        car->steerInput = bench::kCarSteer;
        for (int i = 0; i < bench::kTrafficBoxes; ++i) {
            GameObject& box = scene.createObject("Traffic");
            box.setTag("Truck");
            box.transform().setPosition(bench::trafficStart(i));
            box.addComponent<Rigidbody>().isKinematic = true;
            box.addComponent<BoxCollider>().size = {2, 1.5f, 4};
            auto& t = box.addComponent<BenchTraffic>();
            t.index = i;
            t.hits = &hits;
            // A borrowed pointer: no frame may run once the destructor has reset the world.
            t.world = world.get();
        }
        for (int i = 0; i < bench::kTriggers; ++i) {
            GameObject& trigger = scene.createObject("Signal");
            trigger.setTag("signal");
            trigger.transform().setPosition(bench::triggerPosition(i));
            auto& collider = trigger.addComponent<BoxCollider>();
            collider.size = {4, 3, 0.2f};
            collider.isTrigger = true;
            trigger.addComponent<EntryCounter>().count = &entries;
        }
    }
    // Members of this struct are destroyed before those of its base, so left to itself the engine
    // would outlive the meshes and garage it was given. Resetting both by hand, physics world
    // first, prevents that.
    ~LayerWorld() {
        world.reset();
        engine.reset();
    }
    void frame() { engine->frame(bench::kStep); }
};

// Times the whole run with one pair of clock reads and divides, so the clock's own cost is spread
// out: 1000 frames in 250 ms give 250 us. The frame count must be above zero.
template <class F>
double microsecondsPerFrame(F&& frame, int frames) {
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
}

// The 10,000-triangle moving body of the second figure: a subdivided box, dented on one face.
MeshData tenThousandTriangles() {
    // The box is returned flat; the dent is pressed in step by step by the rebuild loop in main.
    MeshData m = buildBox({2, 1.2f, 4.4f}, 29);
    return m;
}

}  // namespace

int main() {
    auto garage = VehicleGarage::load(BENCH_CONTENT_DIR);
    if (!garage) {
        std::fprintf(stderr, "%s\n", garage.error().c_str());
        return 1;
    }
    const VehicleProfile& profile = garage->vehicles().front();
    MeshData track = bench::trackMesh();
    std::printf(
        "world: %zu-triangle track, player car (%s), %d kinematic traffic boxes × 3 rays of %.0f, "
        "%d triggers\n",
        track.triangleCount(), profile.displayName.c_str(), bench::kTrafficBoxes, bench::kRayLength,
        bench::kTriggers);

    LayerWorld layer(*garage);
    bench::BareBulletWorld bare(track, buildVehicleBody(profile), profile);
    const int warmup = 100, frames = 1000, rounds = 5;
    // Both worlds advance by the same number of frames, here and in the trace, so they enter the
    // timed rounds equally far along.
    for (int i = 0; i < warmup; ++i) {
        layer.frame();
        bare.frame();
    }
    // Being set is enough, whatever the value. The trace adds 3000 frames to both worlds before
    // timing, and the totals printed at the end include them.
    if (std::getenv("BENCH_TRACE")) {
        for (int i = 0; i < 3000; ++i) {
            layer.frame();
            bare.frame();
            if (i % 250 == 0) {
                Vec3 a = layer.car->transform().position(), c = bare.carPosition();
                std::printf("%d layer (%.1f %.1f %.1f) v %.1f up %.2f | bare (%.1f %.1f %.1f)\n", i,
                            a.x, a.y, a.z, layer.car->forwardSpeed(), layer.car->transform().up().y,
                            c.x, c.y, c.z);
            }
        }
    }
    std::vector<double> ours, theirs;
    // The two worlds take turns, so a slow spell on the machine is less likely to fall on one side
    // alone.
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(microsecondsPerFrame([&] { layer.frame(); }, frames));
        theirs.push_back(microsecondsPerFrame([&] { bare.frame(); }, frames));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    // With five sorted rounds the index is 2, the third value, so up to two disturbed rounds
    // cannot set the result.
    double o = ours[rounds / 2], b = theirs[rounds / 2];
    std::printf("frame through our layer:  %8.1f us (median of %d rounds of %d frames)\n", o,
                rounds, frames);
    std::printf("frame with bare Bullet:   %8.1f us\n", b);
    std::printf("ratio layer / bare:       %8.2f x   (goal <= 1.5 x)\n", o / b);
    // These totals run from the first warm-up frame: 100 + 5 × 1000 = 5100 frames without the
    // trace. They show whether both worlds did comparable work, without which the ratio would say
    // little.
    std::printf(
        "  work done, layer: %ld ray hits, %ld trigger entries (counted on the volumes), car at z "
        "%.1f\n",
        layer.hits, layer.entries, layer.car->transform().position().z);
    std::printf("  work done, bare:  %ld ray hits, %ld trigger pair entries, car at z %.1f\n",
                bare.rayHits(), bare.triggerEntries(), bare.carPosition().z);

    // Rebuilding a dented moving body's collider, as crash damage does: the old collider goes
    // at the end of the frame, a new one is built from the dented mesh.
    {
        LayerWorld w(*garage);
        auto shared = std::make_shared<const MeshData>(tenThousandTriangles());
        GameObject& body = w.engine->scene().createObject("Dented");
        body.transform().setPosition({20, 3, 20});
        body.addComponent<MeshFilter>().setMesh(shared);
        body.addComponent<Rigidbody>().mass = 1200;
        body.addComponent<MeshCollider>();
        // Lets the scene run once with its first collider, so the loop below measures
        // replacements.
        w.frame();
        auto* filter = body.getComponent<MeshFilter>();
        const int rebuilds = 200;
        double total = 0;
        for (int i = 0; i < rebuilds; ++i) {
            MeshData& mesh = filter->mutableMesh();
            // The middle of the +z face, as half of 4.4 is 2.2. Points within 0.5 of it sink 0.002
            // per pass, so the centre ends 0.4 deep after 200 passes, while a point 0.4 to the
            // side stops near 0.3, where its distance reaches 0.5.
            Vec3 centre{0, 0, 2.2f};
            for (Vec3& p : mesh.positions)
                if (glm::length(p - centre) < 0.5f) p.z -= 0.002f;
            mesh.recalculateBounds();
            w.engine->scene().destroy(*body.getComponent<MeshCollider>());
            body.addComponent<MeshCollider>();
            // Destruction is deferred, so the old collider is still attached when the new one is
            // added. Flushing now removes it before the clock starts, leaving one collider for the
            // sync to handle.
            EngineInternals::flushDestroyed(w.engine->scene());
            // Only the sync is timed; denting, destroying and stepping stay outside. The sync
            // covers the whole scene, so anything it does for the car and traffic counts too.
            auto t0 = Clock::now();
            w.world->syncTransforms();
            total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            w.frame();
        }
        double rebuild = total / rebuilds;
        // For comparison: the exact triangle-mesh shape Bullet offers static bodies only.
        const MeshData& mesh = filter->meshData();
        // Bullet's vertex array keeps pointers to these buffers and does not copy them, so they
        // must outlive the shapes. Flattening happens before the clock starts.
        std::vector<btScalar> v;
        for (auto& p : mesh.positions) v.insert(v.end(), {p.x, p.y, p.z});
        std::vector<int> idx(mesh.indices.begin(), mesh.indices.end());
        auto t0 = Clock::now();
        const int meshes = 10;
        for (int i = 0; i < meshes; ++i) {
            btTriangleIndexVertexArray array(int(mesh.triangleCount()), idx.data(),
                                             3 * int(sizeof(int)), int(mesh.positions.size()),
                                             v.data(), 3 * int(sizeof(btScalar)));
            // The constructor builds the bounding volume tree straight away, with quantized boxes
            // as the second argument asks. That build is the bulk of what is timed.
            btBvhTriangleMeshShape shape(&array, true);
        }
        double full = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / meshes;
        // Times are in microseconds, so 1000 converts to milliseconds and 500 is the goal itself:
        // 250 us prints as 0.250 ms and 0.50 of it.
        std::printf(
            "collider rebuild of a dented %zu-triangle moving body: %.3f ms (goal < 0.5 ms, %.2f "
            "of it)\n",
            mesh.triangleCount(), rebuild / 1000, rebuild / 500);
        std::printf(
            "  a full triangle-mesh rebuild of the same mesh:          %.3f ms (%.1f x the hull)\n",
            full / 1000, full / rebuild);
    }
    return 0;
}
