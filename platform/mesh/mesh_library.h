#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/mesh/mesh_data.h"

namespace engine {

class AssetCatalog;

// The meshes scene files can name (the "mesh" field of a MeshFilter): built-in procedural
// shapes and the vehicle bodies. Provided as an engine service; a mesh is built the first
// time it is asked for and then shared by every holder until one of them writes to it.
class MeshLibrary {
  public:
    using Builder = std::function<MeshData()>;

    // Registers `name` with the catalog's "meshes" folder so scene files may use it.
    void add(const std::string& name, Builder builder, AssetCatalog* catalog = nullptr);
    void add(const std::string& name, std::shared_ptr<const MeshData> mesh,
             AssetCatalog* catalog = nullptr);
    // Null for an unknown name.
    std::shared_ptr<const MeshData> find(std::string_view name);
    bool has(std::string_view name) const;

  private:
    struct Entry {
        Builder builder;
        std::shared_ptr<const MeshData> mesh;
    };
    std::map<std::string, Entry, std::less<>> m_entries;
};

// "box" (1 × 1 × 1, subdivided for dents), "cube" (the same box, one quad per face: twelve
// triangles for what never dents), "plane" (10 × 10 units on y = 0), "cylinder".
void addBuiltinMeshes(MeshLibrary& library, AssetCatalog* catalog);

}  // namespace engine
