#pragma once

#include "platform/core/math.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

class GameObject;
class Scene;

// A drivable vehicle as scene files describe it: the object (named after the profile) with
// MeshFilter (the body mesh), Rigidbody, MeshCollider, DriveController and, for the player,
// PlayerDriveInput; children "WheelFL", "WheelFR", "WheelRL", "WheelRR" with the wheel mesh.
// The meshes must be in the MeshLibrary service (VehicleGarage::registerMeshes).
GameObject& spawnVehicle(Scene& scene, const VehicleProfile& profile, Vec3 position, Quat rotation,
                         bool playerInput = true, GameObject* parent = nullptr);

}  // namespace engine
