#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/render/procedural_meshes.h"

namespace engine {

// Draws its object's mesh with a material. The final colour of a vertex is its mesh colour
// times the material's colour times `color`, so a white material and a `color` give a
// per-object colour.
class MeshRenderer : public Component {
public:
    Material material;
    Color color{1, 1, 1, 1};
    bool castShadows = true;

    static void describe(ComponentTable<MeshRenderer>& t);

    // The mesh drawn; shared meshes are drawn as instances of one another.
    void setMesh(std::shared_ptr<const MeshData> mesh) {
        m_mesh = std::move(mesh);
        ++m_meshVersion;
    }
    // After changing the vertices of a mesh only this renderer uses.
    void meshChanged() { ++m_meshVersion; }
    const std::shared_ptr<const MeshData>& mesh() const { return m_mesh; }
    std::uint64_t meshVersion() const { return m_meshVersion; }

private:
    std::shared_ptr<const MeshData> m_mesh;
    std::uint64_t m_meshVersion = 0;
};

}  // namespace engine
