/*
 * Turns the list in garage.json into loaded vehicle profiles, then offers them by name and as mesh
 * builders. The list is checked before any profile is opened, and the first failure ends the load,
 * so a caller gets the full garage or an error. Lookups and mesh registration both read the vector
 * that loading filled.
 */
#include "platform/vehicle/vehicle_garage.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/asset_catalog.h"
#include "platform/core/record_table.h"
#include "platform/mesh/mesh_library.h"
#include "platform/vehicle/vehicle_mesh_builder.h"

namespace engine {

namespace {

// garage.json: {"vehicles": ["car1", "car2", ...]}, the profiles in garage order.
struct GarageList {
    std::vector<std::string> vehicles;

    static void describe(RecordTable<GarageList>& t) {
        t.field("vehicles", &GarageList::vehicles)
            .check([](const std::vector<std::string>& v) { return !v.empty(); },
                   "an array of profile names, at least one")
            .each(
                [](const std::string& name) {
                    // The name is pasted between the folder and ".json", so "car1" opens
                    // vehicles/car1.json; an empty name or one with a slash is refused before a
                    // path is built.
                    return !name.empty() && name.find('/') == std::string::npos;
                },
                "the name of a file in vehicles/")
            .required();
    }
};

}  // namespace

Result<VehicleGarage> VehicleGarage::load(const std::string& contentDir) {
    const std::string dir = contentDir + "/vehicles/";
    std::ifstream in(dir + "garage.json");
    if (!in)
        return Result<VehicleGarage>::failure("garage.json: cannot be read (" + dir +
                                              "garage.json)");
    std::stringstream text;
    text << in.rdbuf();
    auto list = readRecordFile<GarageList>(text.str(), "garage.json");
    if (!list) return Result<VehicleGarage>::failure(list.error());
    VehicleGarage garage;
    for (const std::string& name : list->vehicles) {
        auto profile = loadVehicleProfile(dir + name + ".json");
        // The profile's own error is passed on unchanged, and the vehicles loaded so far are
        // dropped.
        if (!profile) return Result<VehicleGarage>::failure(profile.error());
        garage.m_vehicles.push_back(std::move(profile.value()));
    }
    return garage;
}

// Scans in garage order and gives null for an unknown name. The pointer leads into the garage's
// own vector, so it must not outlive the garage.
const VehicleProfile* VehicleGarage::find(std::string_view name) const {
    for (const auto& v : m_vehicles)
        if (v.name == name) return &v;
    return nullptr;
}

void VehicleGarage::registerMeshes(MeshLibrary& library, AssetCatalog* catalog) const {
    for (const auto& v : m_vehicles) {
        // Each builder captures its own copy of the profile, so it holds no reference to the
        // garage or the loop variable.
        library.add(
            v.bodyMeshName(), [v] { return buildVehicleBody(v); }, catalog);
        library.add(
            v.glassMeshName(), [v] { return buildVehicleGlass(v); }, catalog);
        library.add(
            v.wheelMeshName(), [v] { return buildVehicleWheel(v.body); }, catalog);
        library.add(
            v.headlightMeshName(), [v] { return buildVehicleLamp(headlightPlacement(v)); },
            catalog);
        library.add(
            v.taillightMeshName(), [v] { return buildVehicleLamp(taillightPlacement(v)); },
            catalog);
    }
}

}  // namespace engine
