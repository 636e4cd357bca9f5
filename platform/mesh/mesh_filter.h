#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/mesh/mesh_data.h"

namespace engine {

// Holds a scene object's mesh. The mesh named by `mesh` is shared with every other holder of
// that name until this one is written to: `mutableMesh()` makes a private copy first, so
// denting one vehicle never changes the asset or another vehicle.
class MeshFilter : public Component {
  public:
    static void describe(ComponentTable<MeshFilter>& t);

    MeshAsset mesh;  // a name from the MeshLibrary service

    // The mesh to read; an empty mesh when none is set or the name is unknown.
    const MeshData& meshData() const;
    // The object's own instance, copied from the shared mesh on first write. Every call counts
    // as a change (bumps version()).
    MeshData& mutableMesh();
    void setMesh(std::shared_ptr<const MeshData> data);
    // The mesh shown, to hold on to: the own instance once written, else the shared one; null
    // when none. Holders of the same shared mesh get the same pointer (the renderer draws them
    // as instances of one mesh).
    std::shared_ptr<const MeshData> meshHandle() const;

    std::vector<Vec3> vertices() const { return meshData().positions; }
    void setVertices(std::vector<Vec3> positions);
    void recalculateBounds() { mutableMesh().recalculateBounds(); }

    // Bumped on every change of the mesh this holder shows (the renderer re-uploads on change).
    std::uint64_t version() const { return m_version; }
    bool ownsInstance() const { return m_own != nullptr; }

    void onCreate() override;

  private:
    void resolve() const;

    mutable std::shared_ptr<const MeshData> m_shared;
    mutable bool m_resolved = false;
    std::shared_ptr<MeshData> m_own;
    std::uint64_t m_version = 1;
};

}  // namespace engine
