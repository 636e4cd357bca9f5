/*
 * Maps names to meshes that are either given ready-made or built by a function on the first find.
 * The result is kept in the entry, so later finds return the same pointer.
 */
#include "platform/mesh/mesh_library.h"

#include "platform/core/asset_catalog.h"
#include "platform/mesh/mesh_builders.h"

namespace engine {

void MeshLibrary::add(const std::string& name, Builder builder, AssetCatalog* catalog) {
    // Adding a name again replaces its entry, built mesh included; those who hold the old mesh
    // keep it through their shared pointer.
    m_entries[name] = Entry{std::move(builder), nullptr};
    if (catalog) catalog->addName("meshes", name);
}

void MeshLibrary::add(const std::string& name, std::shared_ptr<const MeshData> mesh,
                      AssetCatalog* catalog) {
    m_entries[name] = Entry{nullptr, std::move(mesh)};
    if (catalog) catalog->addName("meshes", name);
}

std::shared_ptr<const MeshData> MeshLibrary::find(std::string_view name) {
    auto it = m_entries.find(name);
    if (it == m_entries.end()) return nullptr;
    Entry& e = it->second;
    // The builder runs on the first find only. An entry added with a null mesh has no builder and
    // gives null.
    if (!e.mesh && e.builder) e.mesh = std::make_shared<const MeshData>(e.builder());
    return e.mesh;
}

bool MeshLibrary::has(std::string_view name) const {
    return m_entries.find(name) != m_entries.end();
}

void addBuiltinMeshes(MeshLibrary& library, AssetCatalog* catalog) {
    library.add(
        "box",
        [] {
            return buildBox({1, 1, 1}, 4);
        },
        catalog);
    library.add(
        "cube",
        [] {
            return buildBox({1, 1, 1}, 1);
        },
        catalog);
    library.add(
        "plane",
        [] {
            return buildPlane({10, 10}, 10, 10);
        },
        catalog);
    library.add(
        "cylinder", [] { return buildCylinder(0.5f, 1.0f, 24); }, catalog);
}

}  // namespace engine
