#pragma once

// Mixins of the engine fixture (engine_fixture.h) for the physics and driving facilities.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/mesh/mesh_components.h"
#include "platform/mesh/mesh_library.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/driving_facilities.h"
#include "tests/support/engine_host.h"

namespace engine::test {

// The mesh library with the built-in meshes, as the MeshLibrary service; the mesh components.
class Meshes {
  public:
    explicit Meshes(EngineHost& host) : m_provided(*host.engine, &meshes) {
        registerMeshComponents(host.registry);
        addBuiltinMeshes(meshes, &host.engine->assets());
    }

    MeshLibrary meshes;

  private:
    Provided<MeshLibrary> m_provided;
};

// The physics world (a system and the PhysicsWorld service); the physics components.
class Physics {
  public:
    explicit Physics(EngineHost& host) : world(std::make_unique<PhysicsWorld>(*host.engine)) {
        registerPhysicsComponents(host.registry);
    }

    std::unique_ptr<PhysicsWorld> world;
};

// Everything driving needs, installed as the game installs it (physics, meshes, the garage
// from the engine's content folder, debug lines off); the components of all of it.
class Driving {
  public:
    explicit Driving(EngineHost& host) {
        DrivingFacilities::registerComponents(host.registry);
        auto installed = DrivingFacilities::install(*host.engine, false);
        if (installed) {
            driving = std::move(installed.value());
        } else {
            ADD_FAILURE() << installed.error();
        }
    }

    std::unique_ptr<DrivingFacilities> driving;
};

}  // namespace engine::test
