#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/result.h"

namespace engine {

class ComponentRegistry;
class DebugLines;
class MeshLibrary;
class PhysicsWorld;
class VehicleGarage;

// What driving needs, owned together and installed in an engine: the physics world (as a
// system and a service), the mesh library with the built-in and vehicle meshes (their names
// known to the asset catalog), the garage of vehicle profiles, and the debug lines (disabled
// headless). Destroy it after the engine's last frame and before the engine (the engine keeps
// no way to drop a system).
class DrivingFacilities {
  public:
    // "Rigidbody", the colliders, "MeshFilter", "DriveController", "PlayerDriveInput".
    static void registerComponents(ComponentRegistry& registry);
    // Loads the garage from the engine's content folder; a bad profile is the error.
    [[nodiscard]] static Result<std::unique_ptr<DrivingFacilities>> install(Engine& engine,
                                                                            bool drawDebugLines);

    ~DrivingFacilities();
    PhysicsWorld& physics() const { return *m_physics; }
    MeshLibrary& meshes() const { return *m_meshes; }
    VehicleGarage& garage() const { return *m_garage; }
    DebugLines& debugLines() const { return *m_lines; }

  private:
    DrivingFacilities(Engine& engine, VehicleGarage garage, bool drawDebugLines);
    // Destroyed from the last: the world first, which lets go of every body while the meshes
    // and profiles are still there, then the registrations, then what they named.
    std::unique_ptr<MeshLibrary> m_meshes;
    std::unique_ptr<VehicleGarage> m_garage;
    std::unique_ptr<DebugLines> m_lines;
    Provided<MeshLibrary> m_providedMeshes;
    Provided<VehicleGarage> m_providedGarage;
    Provided<DebugLines> m_providedLines;
    std::unique_ptr<PhysicsWorld> m_physics;
};

}  // namespace engine
