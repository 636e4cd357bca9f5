#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/interactions/mesh_dent.h"
#include "platform/mesh/mesh_data.h"

namespace game {

// Boxes around runs of consecutive vertices of one mesh, so that a dent tests only the runs
// its reach can touch. Meshes are built face by face and row by row, so a run is a short strip
// of the surface and most runs are rejected by one box test. The box test never rejects a
// vertex the full scan would take: the dent comes out the same as scanning every vertex.
class DentIndex {
  public:
    static constexpr std::size_t kRun = 64;  // vertices per box

    // Boxes for every run; `version` is the mesh holder's version they describe.
    void build(std::span<const engine::Vec3> vertices, std::uint64_t version);
    bool describes(std::size_t vertexCount, std::uint64_t version) const {
        return m_built && m_count == vertexCount && m_version == version;
    }
    // Like scanDent, over the runs in reach only.
    void scan(std::span<const engine::Vec3> vertices, const DentPose& pose, const DentShape& shape,
              engine::Vec3 originPos, DentScan& out) const;
    // After the vertices of `moved` changed: their runs' boxes again, and the new version.
    void refresh(std::span<const engine::Vec3> vertices, const DentScan& moved,
                 std::uint64_t version);
    // The whole mesh's box, from the runs' boxes (what recalculateBounds would give).
    engine::Bounds bounds() const;

  private:
    void boxRun(std::span<const engine::Vec3> vertices, std::size_t run);

    std::vector<engine::Bounds> m_runs;
    std::size_t m_count = 0;
    std::uint64_t m_version = 0;
    bool m_built = false;
};

}  // namespace game
