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
    // Like scanDent on the vertices built or refreshed last, over the runs in reach only (the
    // entries are not in vertex order). Notes the runs it reached for refresh.
    void scan(const DentPose& pose, const DentShape& shape, engine::Vec3 originPos, DentScan& out);
    // After the vertices the last scan found have moved: the boxes of the runs it reached
    // again, and the new version.
    void refresh(std::span<const engine::Vec3> vertices, std::uint64_t version);
    // A straight-out dent (impactDirManipulator 0) on the index's own copy of the vertices, found
    // and moved in one pass over the runs in reach: the same results as scanDent and applyDent.
    // Returns how many vertices were within reach. The mesh itself is not written, so an
    // untouched mesh keeps sharing its asset; when this returns more than 0, writeMoved must
    // follow before any other call.
    std::size_t moveStraight(const DentPose& pose, const DentShape& shape, engine::Vec3 originPos,
                             float force);
    // The runs the last moveStraight moved, written to `vertices` (the mesh the index describes)
    // and boxed again; the new version.
    void writeMoved(std::span<engine::Vec3> vertices, std::uint64_t version);
    // The whole mesh's box, from the group boxes (what recalculateBounds would give).
    engine::Bounds bounds() const;

  private:
    // One run's positions, one array per axis so its loops become vector code, and the mesh's
    // indices of its vertices: four cache lines side by side, which a dent after a collider
    // rebuild (with the index long out of the cache) fetches together. The last run is padded
    // with NaN, which is never within reach.
    struct alignas(64) Run {
        std::array<float, kRun> x, y, z;
        std::array<std::uint32_t, kRun> order;
    };
    // A group's run boxes, each end x for every run, then y, then z: the walk tests them in
    // one loop.
    struct alignas(64) RunBoxes {
        std::array<float, 3 * kGroup> lo, hi;
    };

    // Calls `visit(run)` for each run whose box lies within reach of `o` (body-scaled units, the
    // mesh's axes), in order.
    template <class Visit>
    void forRunsNear(engine::Vec3 o, engine::Vec3 s, float reach, Visit visit);
    void boxRun(std::span<const engine::Vec3> vertices, std::size_t run);
    static engine::Bounds boxOf(const Run& run);
    void setRunBox(std::size_t run, const engine::Bounds& b);
    void boxGroup(std::size_t group);
    // Boxes each run the last scan reached with `boxRun(run)`, then their groups; the new
    // version.
    template <class BoxRun>
    void redoReached(BoxRun boxRun, std::uint64_t version);

    std::vector<Run> m_runs;  // along the curve
    std::vector<RunBoxes> m_runBoxes;
    std::vector<engine::Bounds> m_groups;
    std::vector<std::uint32_t> m_near;     // runs the walk found in reach, kept between calls
    std::vector<std::uint32_t> m_reached;  // runs the last scan went into, in order
    std::size_t m_count = 0;               // vertices
    std::size_t m_runCount = 0;
    std::uint64_t m_version = 0;
    bool m_built = false;
};

}  // namespace game
