#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/gl/draw_item.h"
#include "platform/render/gl/gpu_formats.h"

namespace engine::gl {

// Turns the frame's draw items into few draws. Larger meshes that several renderers share are
// drawn as instances of one draw; a mesh only one renderer uses, or a small shared one (a box,
// a wedge), is drawn on its own or as an instance while it moves or changes, and once it has
// stood still for a few frames it is baked, in world space, into the merged buffer of its
// ground cell (one draw per cell). Culling is per object for instances and per cell for merged
// buffers.
class DrawPlanner {
  public:
    static constexpr int kStableFrames = 8;  // frames unchanged before a single mesh is merged
    // Metres, on x and z: small enough that culling a cell whole draws few hidden triangles,
    // large enough that a level is a few dozen draws.
    static constexpr float kCellSize = 32;
    // Shared meshes up to this size are merged like single ones: software rasterisers pay per
    // instance about what a few dozen vertices cost, so thousands of still boxes drawn as
    // instances cost more than the same boxes baked into their cells.
    static constexpr std::size_t kMergedSharedVertices = 64;
    // Detailed meshes stay out of the cells even when one renderer holds them: a car that
    // stops would otherwise be baked in (and lose its coarse shadow triangles), and every
    // start again would rebuild its cell.
    static constexpr std::size_t kMergedVertices = 1024;
    // Objects drawn on their own or as instances are left out of the main pass beyond this
    // many times their radius: about two pixels across at 720 lines, where a coin or a cone
    // costs its whole mesh for a dot the fog has nearly swallowed.
    static constexpr float kSmallPropReach = 600;

    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // One draw of one mesh, in each pass.
    struct MeshDraw {
        std::shared_ptr<const MeshData> mesh;
        std::uint64_t version = 0;
        bool mirrored = false;
        bool receiveShadows = true;
        Range main;
        Range shadow;
    };
    // A ground cell, and whether its meshes get shadow lookups: receivers and the rest are
    // drawn by different programs, so they never share a buffer.
    struct CellKey {
        int x = 0, z = 0;
        bool receiveShadows = true;
        // Spelled out: clang-tidy 14 misreads a defaulted <=> as a literal 0 for a pointer.
        bool operator<(const CellKey& o) const {
            return std::tie(x, z, receiveShadows) < std::tie(o.x, o.z, o.receiveShadows);
        }
    };
    struct Cell {
        int id = 0;
        bool receiveShadows = true;
        std::vector<GpuVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::uint32_t castIndexCount = 0;  // shadow casters come first
        Vec3 lo{0, 0, 0}, hi{0, 0, 0};
        std::uint64_t revision = 0;  // bumps on every rebuild
        std::vector<const void*> members;
        bool dirty = true;
    };
    struct Plan {
        std::vector<GpuInstance> instances;
        std::vector<MeshDraw> draws;
        std::vector<const Cell*> cellsMain;
        // The first this many of cellsMain receive shadows and reach into the shadow volume;
        // the others are drawn without shadow lookups (nothing there is in shadow).
        std::size_t shadowedCells = 0;
        // Likewise the first this many of draws hold only renderers that receive shadows.
        std::size_t shadowedDraws = 0;
        std::vector<const Cell*> cellsShadow;
        // World bounding spheres (centre, radius) of what the shadow pass draws on its own or
        // as instances: the moving casters, whose shadows are the part of the map that changes.
        std::vector<Vec4> movingCasters;
        int objectsDrawn = 0;
        int cellsRebuilt = 0;  // merged buffers made again this frame
    };

    // `shadow` is null when no shadow pass runs; `lookups`, the part of it whose cells get
    // shadow lookups, is all of it when null. Without batching every item is its own draw.
    const Plan& plan(const std::vector<DrawItem>& items, const Frustum& view, const Frustum* shadow,
                     bool batching, const Frustum* lookups = nullptr);

    // Every merged cell, for the GL side to keep its buffers in step.
    using Cells = std::map<CellKey, Cell>;
    const Cells& cells() const { return m_cells; }

  private:
    struct Tracked {
        std::shared_ptr<const MeshData> mesh;
        std::uint64_t version = 0;
        Mat4 world{1};
        Color color, emissive;
        bool castShadows = true;
        bool receiveShadows = true;
        int stableFrames = 0;
        CellKey cell;
        bool merged = false;
        std::uint64_t seen = 0;
    };
    void track(const DrawItem& item);
    void leaveCell(Tracked& t, const void* owner);
    void rebuild(Cell& cell);
    void addInstance(const DrawItem& item, Range& range);
    void addCaster(const DrawItem& item, Range& range);

    Plan m_plan;
    std::uint64_t m_frame = 0;
    int m_nextCellId = 1;
    std::unordered_map<const void*, Tracked> m_tracked;
    Cells m_cells;
    std::unordered_map<const MeshData*, std::vector<const DrawItem*>> m_byMesh;
    std::vector<std::pair<float, const Cell*>> m_byDepth;  // scratch of the frame's cell order
};

// True when the mesh's triangles face against its normals (the other winding convention);
// such meshes are drawn with their index order reversed.
bool windingOpposesNormals(const MeshData& mesh);

}  // namespace engine::gl
