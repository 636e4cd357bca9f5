/*
 * Follows one target from a numbered list with the shared chaseStep. onStart picks number 1,
 * SwitchCameraTarget can change it later, and each late update moves the camera, or leaves it
 * alone without a target.
 */
#include "game/level/smooth_follow_vehicles.h"

namespace game {

void SmoothFollowVehicles::describe(ComponentTable<SmoothFollowVehicles>& t) {
    t.field("target", &SmoothFollowVehicles::target);
    t.field("distance", &SmoothFollowVehicles::distance);
    t.field("height", &SmoothFollowVehicles::height);
    t.field("heightDamping", &SmoothFollowVehicles::heightDamping);
    t.field("rotationDamping", &SmoothFollowVehicles::rotationDamping);
    t.field("cameraTaget", &SmoothFollowVehicles::cameraTaget);
    t.operation("SwitchCameraTarget", &SmoothFollowVehicles::SwitchCameraTarget);
}

void SmoothFollowVehicles::SwitchCameraTarget(int id) {
    // Numbers start at 1. A number outside the list is logged and the current target stays, so
    // with an empty list the camera keeps the target it had before onStart.
    if (id < 1 || id > static_cast<int>(cameraTaget.size())) {
        log().write("SmoothFollowVehicles: no camera target " + std::to_string(id) + " (" +
                    std::to_string(cameraTaget.size()) + " in the list)");
        return;
    }
    target = cameraTaget[static_cast<std::size_t>(id - 1)];
}

void SmoothFollowVehicles::onStart() { SwitchCameraTarget(1); }

void SmoothFollowVehicles::onLateUpdate() {
    if (!target) return;
    chaseStep(transform(), *target, {distance, height, heightDamping, rotationDamping},
              time().deltaTime);
}

}  // namespace game
