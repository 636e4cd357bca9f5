/*
 * Builds a vehicle as a detached, inactive object, gives it its components and four wheel
 * children, then hands it to the scene and activates it last. The scene takes ownership, yet the
 * returned reference stays usable because the move passes on the pointer and leaves the object
 * where it is.
 */
#include "platform/vehicle/vehicle_spawner.h"

#include "platform/core/scene.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"

namespace engine {

GameObject& spawnVehicle(Scene& scene, const VehicleProfile& profile, Vec3 position, Quat rotation,
                         bool playerInput, GameObject* parent) {
    // Built hidden and shown once complete, so the body is made from the whole object.
    auto object = std::make_unique<GameObject>(profile.name);
    GameObject& car = *object;
    car.setActive(false);
    car.transform().setPositionAndRotation(position, rotation);
    car.addComponent<MeshFilter>().mesh.name = profile.bodyMeshName();
    car.addComponent<Rigidbody>();
    car.addComponent<MeshCollider>();
    auto& drive = car.addComponent<DriveController>();
    drive.profile.name = profile.name;
    if (playerInput) car.addComponent<PlayerDriveInput>();
    // The order matters: the index arithmetic below takes odd entries as right and the first two
    // as front.
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        auto wheel = std::make_unique<GameObject>(names[i]);
        // With a track of 1.6 and a wheelbase of 2.6, i = 1 gives x = 0.8, z = 1.3 and i = 2 gives
        // x = -0.8, z = -1.3.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * profile.body.track;
        const float z = (i < 2 ? 0.5f : -0.5f) * profile.body.wheelbase;
        wheel->transform().setLocalPosition({x, profile.body.wheelRadius, z});
        wheel->addComponent<MeshFilter>().mesh.name = profile.wheelMeshName();
        car.addChild(std::move(wheel));
    }
    scene.adopt(std::move(object), parent);
    // Set while the car is still inactive, so the handling is in place before activation.
    drive.setHandling(profile.handling, profile.body);
    car.setActive(true);
    return car;
}

}  // namespace engine
