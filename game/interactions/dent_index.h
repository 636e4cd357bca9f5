#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/interactions/mesh_dent.h"
#include "platform/mesh/mesh_data.h"

namespace game {

// Boxes around small clusters of nearby vertices of one mesh, so that a dent tests only the
// clusters its reach can touch. The vertices are put in the order of a curve that fills the
// mesh's box (Morton order), so a run of that order is a compact patch of the body whatever
// order the mesh lists its vertices in: a model built row by row, face by face or as a soup
// of triangles is cut into the same tight runs. Runs are boxed, and groups of runs boxed
// again, so most of the body is rejected by a few box tests. A box test never rejects a
// vertex the full scan would take: the dent comes out the same as scanning every vertex.
class DentIndex {
  public:
    static constexpr std::size_t kRun = 16;    // vertices per box
    static constexpr std::size_t kGroup = 16;  // runs per group box

    // Orders and boxes every vertex; `version` is the mesh holder's version they describe.
    void build(std::span<const engine::Vec3> vertices, std::uint64_t version);
    bool describes(std::size_t vertexCount, std::uint64_t version) const {
        return m_built && m_count == vertexCount && m_version == version;
    }
    // The runs with a vertex within reach of `originPos`, noted for refresh or dentStraight,
    // and how many vertices are within it; sets `localOrigin` as scanDent does. Writes no
    // entries: a straight-out dent needs none.
    std::size_t reach(const DentPose& pose, const DentShape& shape, engine::Vec3 originPos,
                      engine::Vec3& localOrigin);
    // Like scanDent on the vertices built or refreshed last, over the runs in reach only (the
    // entries are not in vertex order). Notes the runs it reached for refresh.
    void scan(const DentPose& pose, const DentShape& shape, engine::Vec3 originPos, DentScan& out);
    // After the vertices the last scan found have moved: the boxes of the runs it reached
    // again, and the new version.
    void refresh(std::span<const engine::Vec3> vertices, std::uint64_t version);
    // applyDent of a straight-out dent (impactDirManipulator 0) and refresh in one: the runs
    // the last scan or reach() found, read front to back from the index's own copy, moved, boxed
    // and written to `vertices`. The same results as applyDent.
    void dentStraight(std::span<engine::Vec3> vertices, const DentPose& pose,
                      const DentShape& shape, engine::Vec3 localOrigin, float force,
                      std::uint64_t version);
    // The whole mesh's box, from the group boxes (what recalculateBounds would give).
    engine::Bounds bounds() const;

  private:
    void boxRun(std::span<const engine::Vec3> vertices, std::size_t run);
    void boxGroup(std::size_t group);
    // Boxes each run the last scan reached with `boxRun(run)`, then their groups; the new
    // version.
    template <class BoxRun>
    void redoReached(BoxRun boxRun, std::uint64_t version);

    // Vertex indices along the curve, and their positions in that order one array per axis, so
    // the scan reads them front to back; all padded to whole runs.
    std::vector<std::uint32_t> m_order;
    std::vector<float> m_x, m_y, m_z;
    // The runs' boxes, one array per end and axis, padded to whole groups: the scan tests a
    // group's runs in one loop.
    std::size_t m_runCount = 0;
    std::array<std::vector<float>, 3> m_runLo, m_runHi;
    void setRunBox(std::size_t run, const engine::Bounds& b);
    engine::Bounds runBox(std::size_t run) const;
    std::vector<engine::Bounds> m_groups;
    std::vector<std::uint32_t> m_reached;  // runs the last scan went into, in order
    std::size_t m_count = 0;               // vertices
    std::uint64_t m_version = 0;
    bool m_built = false;
};

}  // namespace game
