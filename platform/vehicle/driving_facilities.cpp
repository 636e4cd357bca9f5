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
    std::unique_ptr<DrivingFacilities> f(new DrivingFacilities());
    f->m_garage = std::make_unique<VehicleGarage>(std::move(garage.value()));
    f->m_meshes = std::make_unique<MeshLibrary>();
    addBuiltinMeshes(*f->m_meshes, &engine.assets());
    f->m_garage->registerMeshes(*f->m_meshes, &engine.assets());
    f->m_lines = std::make_unique<DebugLines>(engine.time());
    f->m_lines->setEnabled(drawDebugLines);
    f->m_physics = std::make_unique<PhysicsWorld>(engine);
    engine.addSystem(*f->m_physics);
    engine.provide<PhysicsWorld>(f->m_physics.get());
    engine.provide<MeshLibrary>(f->m_meshes.get());
    engine.provide<VehicleGarage>(f->m_garage.get());
    engine.provide<DebugLines>(f->m_lines.get());
    return f;
}

DrivingFacilities::~DrivingFacilities() {
    Engine& engine = m_physics->engine();
    // The world first: it lets go of every body while the meshes and profiles are still there.
    m_physics.reset();
    if (engine.service<MeshLibrary>() == m_meshes.get()) engine.provide<MeshLibrary>(nullptr);
    if (engine.service<VehicleGarage>() == m_garage.get()) engine.provide<VehicleGarage>(nullptr);
    if (engine.service<DebugLines>() == m_lines.get()) engine.provide<DebugLines>(nullptr);
}

}  // namespace engine
