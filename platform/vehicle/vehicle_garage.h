#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

class AssetCatalog;
class MeshLibrary;

// The vehicles of the game in garage order (everyday car first, fastest last), loaded from
// content/vehicles/garage.json ({"vehicles": ["car1", ...]}) and one profile file per vehicle.
// Provided as an engine service so drive controllers find their profiles by name.
class VehicleGarage {
  public:
    [[nodiscard]] static Result<VehicleGarage> load(const std::string& contentDir);

    const std::vector<VehicleProfile>& vehicles() const { return m_vehicles; }
    const VehicleProfile* find(std::string_view name) const;

    // Each vehicle's body ("car1"), glass ("car1_glass"), wheel ("car1_wheel") and lamp
    // ("car1_headlight", "car1_taillight") meshes, named for scene files.
    void registerMeshes(MeshLibrary& library, AssetCatalog* catalog) const;

  private:
    std::vector<VehicleProfile> m_vehicles;
};

}  // namespace engine
