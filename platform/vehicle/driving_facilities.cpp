/*
 * Builds the stores and the physics world that driving needs and ties their lifetimes together.
 * The garage is loaded before anything is constructed, so a bad profile returns its error with no
 * service provided and no physics world made. Construction then provides the stores to the engine
 * and fills the mesh library last.
 */
#include "platform/vehicle/driving_facilities.h"

#include "platform/core/engine.h"
#include "platform/debug/debug_lines.h"
#include "platform/mesh/mesh_components.h"
#include "platform/mesh/mesh_library.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_components.h"
#include "platform/vehicle/vehicle_garage.h"

namespace engine {

void DrivingFacilities::registerComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerMeshComponents(registry);
    registerVehicleComponents(registry);
}

Result<std::unique_ptr<DrivingFacilities>> DrivingFacilities::install(Engine& engine,
                                                                      bool drawDebugLines) {
    auto garage = VehicleGarage::load(engine.contentDir());
    if (!garage) return Result<std::unique_ptr<DrivingFacilities>>::failure(garage.error());
    return std::unique_ptr<DrivingFacilities>(
        new DrivingFacilities(engine, std::move(garage.value()), drawDebugLines));
}

// Initialisers run in the header's member order, so each store exists before its raw pointer is
// provided.
DrivingFacilities::DrivingFacilities(Engine& engine, VehicleGarage garage, bool drawDebugLines)
    : m_meshes(std::make_unique<MeshLibrary>()),
      m_garage(std::make_unique<VehicleGarage>(std::move(garage))),
      m_lines(std::make_unique<DebugLines>(engine.time())),
      m_providedMeshes(engine, m_meshes.get()),
      m_providedGarage(engine, m_garage.get()),
      m_providedLines(engine, m_lines.get()),
      m_physics(std::make_unique<PhysicsWorld>(engine)) {
    addBuiltinMeshes(*m_meshes, &engine.assets());
    m_garage->registerMeshes(*m_meshes, &engine.assets());
    m_lines->setEnabled(drawDebugLines);
}

// Defined here because deleting through unique_ptr needs the complete types, which the header only
// forward-declares.
DrivingFacilities::~DrivingFacilities() = default;

}  // namespace engine
