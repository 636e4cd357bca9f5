/*
 * Counts levels, lighting modes and vehicles by reading the content folder itself. The scene file
 * is parsed and its object tree searched for the component that holds the level and sky lists; the
 * vehicles come from the garage loader. A missing scene, a missing component or a garage that does
 * not load ends the read with a failure, so a caller never gets partly filled counts.
 */
#include "app/content_counts.h"

#include <fstream>
#include <sstream>

#include "platform/core/field_traits.h"
#include "platform/core/json_text.h"
#include "platform/vehicle/vehicle_garage.h"

namespace game {

namespace {

constexpr const char* kDriverScene = "GamePlay.json";
constexpr const char* kDriverType = "HudCameraScript";

// The level driver's component in a scene file's object tree, depth first; null if none.
const engine::Json* findComponent(const engine::Json& objects, const char* type) {
    // Callers may pass any node: one that is not an array counts as holding nothing, which also
    // ends the recursion.
    if (!objects.is_array()) return nullptr;
    for (const auto& object : objects) {
        if (!object.is_object()) continue;
        if (auto it = object.find("components"); it != object.end() && it->is_array()) {
            for (const auto& c : *it)
                if (c.is_object() && c.value("type", "") == type) return &c;
        }
        if (auto it = object.find("children"); it != object.end()) {
            if (const engine::Json* found = findComponent(*it, type)) return found;
        }
    }
    return nullptr;
}

// A field that is absent or not an array counts as 0 and is not treated as a failure.
int arraySize(const engine::Json& component, const char* field) {
    auto it = component.find(field);
    return it != component.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
}

}  // namespace

engine::Result<ContentCounts> readContentCounts(const std::string& contentDir) {
    using Fail = engine::Result<ContentCounts>;
    ContentCounts counts;
    const std::string path = contentDir + "/scenes/" + kDriverScene;
    std::ifstream in(path);
    if (!in) return Fail::failure(std::string(kDriverScene) + ": cannot be read (" + path + ")");
    std::stringstream text;
    text << in.rdbuf();
    // Text that is not valid JSON becomes a null value, fails the object test below and ends in
    // the same failure as a missing component.
    engine::Json scene = engine::tryJsonText(text.str()).value_or(engine::Json());
    // The result points into `scene`, which therefore has to stay alive and unchanged until the
    // arrays are counted.
    const engine::Json* driver = scene.is_object() && scene.contains("objects")
                                     ? findComponent(scene["objects"], kDriverType)
                                     : nullptr;
    if (!driver)
        return Fail::failure(std::string(kDriverScene) + ": no " + kDriverType +
                             " holds the levels");
    counts.levels = arraySize(*driver, "levels");
    counts.modes = arraySize(*driver, "skybox");

    auto garage = engine::VehicleGarage::load(contentDir);
    if (!garage) return Fail::failure(garage.error());
    counts.vehicles = static_cast<int>(garage.value().vehicles().size());
    return counts;
}

}  // namespace game
