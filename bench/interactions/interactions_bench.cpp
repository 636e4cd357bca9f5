// Prints what a crash dent costs: OnMeshForce on bodies of 10,000 and 50,000 vertices against a
// plain copy of the same vertex buffer measured in the same run (and the written per-vertex
// form for comparison), the collider rebuild after a dent, and the frames of a car that hits
// a wall at speed with MeshDamage on it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/interactions/dent_index.h"
#include "game/interactions/mesh_damage.h"
#include "game/interactions/mesh_dent.h"
#include "game/interactions/register_interaction_components.h"
#include "game/level/register_level_components.h"
#include "platform/audio/register_audio_components.h"
#include "platform/core/engine.h"
#include "platform/core/engine_internals.h"
#include "platform/mesh/mesh_builders.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/mesh/mesh_library.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/register_ui_components.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/driving_facilities.h"
#include "platform/vehicle/vehicle_garage.h"
#include "platform/vehicle/vehicle_spawner.h"
#include "tests/support/engine_host.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct World : test::EngineHost {
    std::unique_ptr<DrivingFacilities> driving;

    World() : EngineHost(BENCH_CONTENT_DIR) {
        DrivingFacilities::registerComponents(registry);
        registerUiComponents(registry);
        registerAudioComponents(registry);
        game::registerLevelComponents(registry);
        game::registerInteractionComponents(registry);
        auto installed = DrivingFacilities::install(*engine, false);
        if (!installed) {
            std::fprintf(stderr, "%s\n", installed.error().c_str());
            std::exit(1);
        }
        driving = std::move(installed.value());
    }
    ~World() {
        engine->destroyScene();
        driving.reset();
        engine.reset();
    }
};

// A body like a car's: a subdivided box whose faces are grids of `cells` × `cells` quads, on a
// moving body with its mesh collider and MeshDamage.
struct DentFigures {
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    std::size_t inReach = 0;  // vertices a call moves, on average
    double call = 0;          // OnMeshForce, microseconds, mesh already the body's own
    double firstCall = 0;     // the first one, which copies the shared mesh and boxes its runs
    double copy = 0;          // copying the vertex buffer
    // The call against the copy, round by round (each round's call over the same round's copy,
    // so a busy moment slows both): the median and the spread.
    double ratio = 0, ratioLow = 0, ratioHigh = 0;
    double reference = 0;  // the written per-vertex form on the same buffer
    double fullScan = 0;   // impact point moved into the mesh once, every vertex tested
    double rebuild = 0;    // the collider rebuild that follows
    // The call's own steps on the same buffer, so a slipped ratio shows which step grew:
    double scan = 0;     // the boxed runs in reach found and moved in the index's own copy
    double apply = 0;    // those runs written to the mesh and boxed again
    double refresh = 0;  // the mesh's bounds from the boxes
};

DentFigures measureDent(int cells) {
    World w;
    Scene& scene = w.engine->scene();
    GameObject& body = scene.createObject("Body");
    body.transform().setPosition({3, 1, -2});
    body.transform().setEulerAngles({0, 30, 0});
    auto shared = std::make_shared<const MeshData>(buildBox({1.8f, 1.2f, 4.2f}, cells));
    body.addComponent<MeshFilter>().setMesh(shared);
    body.addComponent<Rigidbody>().useGravity = false;
    body.addComponent<MeshCollider>();
    auto& damage = body.addComponent<game::MeshDamage>();
    w.engine->frame(1.0 / 60);

    DentFigures f;
    auto* filter = body.getComponent<MeshFilter>();
    f.vertices = filter->meshData().vertexCount();
    f.triangles = filter->meshData().triangleCount();
    // Impact points spread over the front face and a side, in world space.
    std::vector<Vec3> points;
    for (int i = 0; i < 16; ++i) {
        Vec3 local = i % 2 ? Vec3{-0.8f + 0.1f * float(i), -0.5f + 0.06f * float(i), 2.1f}
                           : Vec3{0.9f, -0.5f + 0.06f * float(i), -2 + 0.25f * float(i)};
        points.push_back(body.transform().transformPoint(local));
    }
    game::DentPose pose{body.transform().position(), body.transform().rotation(),
                        body.transform().localScale(), body.transform().position(),
                        body.transform().rotation()};
    game::DentShape shape{damage.maxMoveDelta, damage.demolutionRange * damage.demolutionRange,
                          damage.impactDirManipulator};
    const std::vector<Vec3> original = shared->positions;

    auto t0 = Clock::now();
    damage.OnMeshForce(points[0], 0.5f);
    f.firstCall = microsSince(t0);

    const int rounds = 9, calls = 32;
    std::vector<double> call, copy, ratios, reference, fullScan, rebuild, scans, applies, refreshes;
    std::vector<Vec3> target(f.vertices), scratch(f.vertices);
    game::DentScan scan;
    std::size_t reached = 0;
    for (int r = 0; r < rounds; ++r) {
        double callTotal = 0, rebuildTotal = 0;
        for (int c = 0; c < calls; ++c) {
            // Every call dents an undented body, as a first crash would: the vertices put back
            // and the component's boxes made afresh by a call that reaches nothing (untimed).
            filter->mutableMesh().positions = original;
            damage.OnMeshForce(body.transform().position() + Vec3(0, 100, 0), 0.5f);
            EngineInternals::flushDestroyed(scene);
            w.driving->physics().syncTransforms();
            Vec3 p = points[std::size_t(c) % points.size()];
            t0 = Clock::now();
            damage.OnMeshForce(p, 0.5f);
            callTotal += microsSince(t0);
            // The old collider goes at the end of the frame; the new one is built at the next
            // physics step (here forced at once, to time it alone).
            EngineInternals::flushDestroyed(scene);
            t0 = Clock::now();
            w.driving->physics().syncTransforms();
            rebuildTotal += microsSince(t0);
        }
        call.push_back(callTotal / calls);
        rebuild.push_back(rebuildTotal / calls);

        t0 = Clock::now();
        for (int c = 0; c < calls; ++c) {
            std::copy(original.begin(), original.end(), target.begin());
            // Keep the copy from being optimised away.
            if (target[std::size_t(c) % target.size()].x > 1e30f) std::printf("!");
        }
        const double copyTime = microsSince(t0) / calls;
        copy.push_back(copyTime);
        ratios.push_back(call.back() / copyTime);

        t0 = Clock::now();
        for (int c = 0; c < calls; ++c) {
            std::copy(original.begin(), original.end(), scratch.begin());
            game::dentVerticesReference(scratch, pose, shape,
                                        points[std::size_t(c) % points.size()], 0.5f);
        }
        reference.push_back(microsSince(t0) / calls - copyTime);  // its own copy-out taken off

        reached = 0;
        t0 = Clock::now();
        for (int c = 0; c < calls; ++c) {
            std::copy(original.begin(), original.end(), scratch.begin());
            game::scanDent(scratch, pose, shape, points[std::size_t(c) % points.size()], scan);
            game::applyDent(scratch, pose, shape, scan, 0.5f);
            reached += scan.size();
        }
        fullScan.push_back(microsSince(t0) / calls - copyTime);

        game::DentIndex index;
        index.build(original, 1);
        double scanTotal = 0, applyTotal = 0, refreshTotal = 0;
        for (int c = 0; c < calls; ++c) {
            std::copy(original.begin(), original.end(), scratch.begin());
            index.build(scratch, 1);
            Vec3 p = points[std::size_t(c) % points.size()];
            t0 = Clock::now();
            index.moveStraight(pose, shape, p, 0.5f);
            scanTotal += microsSince(t0);
            t0 = Clock::now();
            index.writeMoved(scratch, 2);
            applyTotal += microsSince(t0);
            t0 = Clock::now();
            Bounds b = index.bounds();
            refreshTotal += microsSince(t0);
            if (b.max.x > 1e30f) std::printf("!");
        }
        scans.push_back(scanTotal / calls);
        applies.push_back(applyTotal / calls);
        refreshes.push_back(refreshTotal / calls);
    }
    f.inReach = reached / std::size_t(calls);
    f.call = median(call);
    f.copy = median(copy);
    f.ratio = median(ratios);
    f.ratioLow = *std::min_element(ratios.begin(), ratios.end());
    f.ratioHigh = *std::max_element(ratios.begin(), ratios.end());
    f.reference = median(reference);
    f.fullScan = median(fullScan);
    f.rebuild = median(rebuild);
    f.scan = median(scans);
    f.apply = median(applies);
    f.refresh = median(refreshes);
    return f;
}

// A car at speed into a wall, every frame timed: the worst frame, and the worst of the frames
// in which it dented (the collider is rebuilt at the next physics step, in the frame after).
void measureWallHit(std::size_t vehicle) {
    World w;
    Scene& scene = w.engine->scene();
    w.driving->meshes().add("road", [] { return buildPlane({60, 400}, 6, 40); });
    GameObject& road = scene.createObject("Road");
    road.setTag("Concrete");
    road.transform().setPosition({0, 0, 150});
    road.addComponent<MeshFilter>().mesh.name = "road";
    road.addComponent<MeshCollider>();
    GameObject& wall = scene.createObject("Wall");
    wall.transform().setPosition({0, 1.5f, 60});
    wall.addComponent<BoxCollider>().size = {20, 3, 1};

    const VehicleProfile& profile = w.driving->garage().vehicles()[vehicle];
    GameObject& car = spawnVehicle(scene, profile, {0, 0.1f, 0}, Quat(1, 0, 0, 0), false);
    auto& damage = car.addComponent<game::MeshDamage>();
    damage.optionalMeshList.emplace_back(car.getComponent<MeshFilter>());
    auto* drive = car.getComponent<DriveController>();
    auto* body = car.getComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) w.engine->frame(1.0 / 60);  // settle on the springs
    drive->throttleInput = 1;
    body->setVelocity({0, 0, 25});

    const std::size_t vertices = car.getComponent<MeshFilter>()->meshData().vertexCount();
    double worst = 0, worstDent = 0, total = 0;
    int frames = 0, dents = 0;
    float speedAtHit = 0;
    bool trace = std::getenv("BENCH_TRACE") != nullptr;
    for (int i = 0; i < 240; ++i) {
        const std::size_t before = w.log.captured().size();
        const float speed = glm::length(body->velocity());
        auto t0 = Clock::now();
        w.engine->frame(1.0 / 60);
        const double us = microsSince(t0);
        const std::vector<std::string> lines = w.log.captured();
        int dentsNow = 0;
        for (std::size_t k = before; k < lines.size(); ++k) {
            dentsNow += lines[k] == "Collision Entered";
            if (trace) std::printf("  %s\n", lines[k].c_str());
        }
        if (trace && i % 10 == 0) {
            Vec3 p = car.transform().position();
            std::printf("%d (%.2f %.2f %.2f) v %.1f %.3f ms\n", i, p.x, p.y, p.z, speed, us / 1000);
        }
        if (dentsNow > 0 && dents == 0) speedAtHit = speed;
        dents += dentsNow;
        if (dentsNow > 0) worstDent = std::max(worstDent, us);
        worst = std::max(worst, us);
        total += us;
        ++frames;
    }
    std::printf(
        "%s (%zu-vertex body) into a wall at %.1f m/s: %d denting collisions; worst frame "
        "%.3f ms (goal < 4 ms), worst denting frame %.3f ms, mean %.3f ms\n",
        profile.displayName.c_str(), vertices, speedAtHit, dents, worst / 1000, worstDent / 1000,
        total / frames / 1000);
}

}  // namespace

int main() {
    for (int cells : {40, 90}) {
        DentFigures f = measureDent(cells);
        std::printf("OnMeshForce on a %zu-vertex body (%zu triangles), %zu vertices in reach:\n",
                    f.vertices, f.triangles, f.inReach);
        std::printf("  per call:                   %8.1f us\n", f.call);
        // A copy is bound by memory bandwidth, which a busy machine shares out; the call is
        // mostly arithmetic on a few thousand vertices. The copy's speed shows when the
        // denominator, not the dent, has moved.
        std::printf("  copy of the vertex buffer:  %8.1f us (%.0f GB/s)\n", f.copy,
                    double(f.vertices * sizeof(Vec3)) / f.copy / 1000);
        std::printf(
            "  ratio call / copy:          %8.2f x   (rounds %.2f..%.2f; goal <= 2 x at 50,000 "
            "vertices)\n",
            f.ratio, f.ratioLow, f.ratioHigh);
        const double steps = f.scan + f.apply + f.refresh;
        std::printf(
            "  its steps against the copy: find and move %.2f x, write back and re-box %.2f x, "
            "bounds %.2f x; the rest of the call (mesh holder, collider swap) %.2f x\n",
            f.scan / f.copy, f.apply / f.copy, f.refresh / f.copy,
            std::max(0.0, f.call - steps) / f.copy);
        std::printf("  written per-vertex form:    %8.1f us (%.1f x the copy)\n", f.reference,
                    f.reference / f.copy);
        std::printf("  every vertex, point moved:  %8.1f us (%.1f x the copy)\n", f.fullScan,
                    f.fullScan / f.copy);
        std::printf("  first call (own copy made): %8.1f us\n", f.firstCall);
        std::printf("  collider rebuild after it:  %8.3f ms\n", f.rebuild / 1000);
    }
    {
        // The rebuild goal is stated at 10,000 triangles: faces of 29 × 29 quads.
        DentFigures f = measureDent(29);
        std::printf("collider rebuild after a dent, %zu triangles: %.3f ms (goal < 0.5 ms)\n",
                    f.triangles, f.rebuild / 1000);
    }
    World garage;
    for (std::size_t v = 0; v < garage.driving->garage().vehicles().size(); ++v) measureWallHit(v);
    return 0;
}
