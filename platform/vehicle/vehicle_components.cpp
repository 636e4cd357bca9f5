/*
 * Adds both driving components to the caller's registry under their string names, keeping no state
 * of its own between calls.
 */
#include "platform/vehicle/vehicle_components.h"

#include "platform/core/component_registry.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"

namespace engine {

void registerVehicleComponents(ComponentRegistry& registry) {
    registry.add<DriveController>("DriveController");
    registry.add<PlayerDriveInput>("PlayerDriveInput");
}

}  // namespace engine
