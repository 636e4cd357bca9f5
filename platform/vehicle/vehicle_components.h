#pragma once

namespace engine {

class ComponentRegistry;

// "DriveController", "PlayerDriveInput".
void registerVehicleComponents(ComponentRegistry& registry);

}  // namespace engine
