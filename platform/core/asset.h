#pragma once

#include <string>

namespace engine {

// A named piece of content (a clip, a material, a mesh). Scene files name assets; the facility
// that plays or draws them looks the name up. `Kind` supplies the folder and extension the
// scene loader checks names against.
template <class Kind>
struct Asset {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Asset&) const = default;
};

struct AudioClipKind {
    static constexpr const char* kFolder = "clips";
    static constexpr const char* kExtension = ".wav";
    static constexpr const char* kWhat = "audio clip";
};
struct MaterialKind {
    static constexpr const char* kFolder = "materials";
    static constexpr const char* kExtension = ".json";
    static constexpr const char* kWhat = "material";
};
struct MeshKind {
    static constexpr const char* kFolder = "meshes";
    static constexpr const char* kExtension = ".json";
    static constexpr const char* kWhat = "mesh";
};

using AudioClip = Asset<AudioClipKind>;
using Material = Asset<MaterialKind>;
using MeshAsset = Asset<MeshKind>;

}  // namespace engine
