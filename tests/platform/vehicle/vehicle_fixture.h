#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/input/input.h"
#include "platform/mesh/mesh_builders.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/mesh_collider.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/vehicle_components.h"
#include "platform/vehicle/vehicle_garage.h"
#include "platform/vehicle/vehicle_spawner.h"
#include "tests/platform/physics/physics_fixture.h"

namespace engine::test {

// The physics fixture plus the game's six vehicles, the Input service and a long flat strip
// of road (8 km along +z from z = -100, 400 wide, a triangle mesh).
class VehicleFixture : public PhysicsFixture {
  protected:
    VehicleFixture() {
        registerVehicleComponents(registry);
        auto loaded = VehicleGarage::load(TEST_CONTENT_DIR);
        if (!loaded) ADD_FAILURE() << loaded.error();
        if (loaded) garage = std::move(loaded.value());
        garage.registerMeshes(meshes, &engine->assets());
        meshes.add("strip", [] { return buildPlane({400, 8000}, 10, 200); });
        GameObject& road = engine->scene().createObject("Road");
        road.transform().setPosition({0, 0, 3900});
        road.addComponent<MeshFilter>().mesh.name = "strip";
        road.addComponent<MeshCollider>();
    }
    // The cars go while their profiles and the input are still there.
    ~VehicleFixture() override { engine->destroyScene(); }

    const VehicleProfile& fastest() const {
        const VehicleProfile* best = &garage.vehicles().front();
        for (const auto& v : garage.vehicles())
            if (v.handling.topSpeed > best->handling.topSpeed) best = &v;
        return *best;
    }

    GameObject& car(const VehicleProfile& p, Vec3 position = {0, 0.1f, 0}, bool player = true) {
        GameObject& c = spawnVehicle(engine->scene(), p, position, Quat(1, 0, 0, 0), player);
        run(1);  // settle on the springs
        return c;
    }

    VehicleGarage garage;
    Input input;

  private:
    Provided<VehicleGarage> m_providedGarage{*engine, &garage};
    Provided<Input> m_providedInput{*engine, &input};
};

}  // namespace engine::test
