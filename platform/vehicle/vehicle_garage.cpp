#include "platform/vehicle/vehicle_garage.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/asset_catalog.h"
#include "platform/mesh/mesh_library.h"
#include "platform/vehicle/vehicle_mesh_builder.h"

namespace engine {

Result<VehicleGarage> VehicleGarage::load(const std::string& contentDir) {
    const std::string dir = contentDir + "/vehicles/";
    std::ifstream in(dir + "garage.json");
    if (!in)
        return Result<VehicleGarage>::failure("garage.json: cannot be read (" + dir +
                                              "garage.json)");
    std::stringstream text;
    text << in.rdbuf();
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) return Result<VehicleGarage>::failure("garage.json: not valid JSON");
    if (!j.is_object() || !j.contains("vehicles") || !j["vehicles"].is_array() ||
        j["vehicles"].empty() || j.size() != 1)
        return Result<VehicleGarage>::failure(
            "garage.json: expected {\"vehicles\": [names of profile files]}");
    VehicleGarage garage;
    for (std::size_t i = 0; i < j["vehicles"].size(); ++i) {
        const auto& name = j["vehicles"][i];
        if (!name.is_string() || name.get<std::string>().empty() ||
            name.get<std::string>().find('/') != std::string::npos)
            return Result<VehicleGarage>::failure("garage.json: vehicles[" + std::to_string(i) +
                                                  "] = " + name.dump() +
                                                  ", expected the name of a file in vehicles/");
        auto profile = loadVehicleProfile(dir + name.get<std::string>() + ".json");
        if (!profile) return Result<VehicleGarage>::failure(profile.error());
        garage.m_vehicles.push_back(std::move(profile.value()));
    }
    return garage;
}

const VehicleProfile* VehicleGarage::find(std::string_view name) const {
    for (const auto& v : m_vehicles)
        if (v.name == name) return &v;
    return nullptr;
}

void VehicleGarage::registerMeshes(MeshLibrary& library, AssetCatalog* catalog) const {
    for (const auto& v : m_vehicles) {
        VehicleBody body = v.body;
        library.add(
            v.bodyMeshName(), [body] { return buildVehicleBody(body); }, catalog);
        library.add(
            v.wheelMeshName(), [body] { return buildVehicleWheel(body); }, catalog);
    }
}

}  // namespace engine
