#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/mesh/mesh_data.h"
#include "platform/render/gl/draw_planner.h"

namespace engine::gl {

// GPU copies of the meshes being drawn. A mesh whose vertices change (a dented car) becomes
// dynamic: it gets two vertex buffers and each change goes into the one the previous frame
// did not draw from, so the upload never waits on a draw still in flight. Detailed meshes get
// coarse triangles for the shadow pass, which follow their dents.
class GlMeshCache {
  public:
    struct GpuMesh {
        std::weak_ptr<const MeshData> source;
        std::uint64_t version = 0;
        GLuint vao[2] = {0, 0};
        GLuint vbo[2] = {0, 0};
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        // A coarser set of triangles over the same vertices for the shadow pass, for meshes
        // with many triangles (a car body); none for the rest.
        GLuint shadowVao[2] = {0, 0};
        GLuint shadowIbo = 0;
        GLsizei shadowIndexCount = 0;
        GLsizeiptr vertexBytes[2] = {0, 0};
        GLsizeiptr indexBytes = 0;
        int current = 0;
        bool dynamic = false;
        std::uint64_t lastUsed = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU mesh for `mesh` at `version`, uploaded or updated as needed; `instanceBuffer` is
    // the buffer the instance attributes read from. Counts the uploads of changed meshes.
    GpuMesh& get(const std::shared_ptr<const MeshData>& mesh, std::uint64_t version,
                 GLuint instanceBuffer);
    // Drops meshes that are gone or have not been drawn for a while.
    void endFrame();
    int updatesThisFrame() const { return m_updates; }

    // Merged cells of the planner, kept in step with it.
    struct GpuCell {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::uint64_t revision = 0;
        GLsizei indexCount = 0;
    };
    GpuCell& cell(const DrawPlanner::Cell& cell);
    void syncCells(const DrawPlanner::Cells& cells);

  private:
    void upload(GpuMesh& g, const MeshData& mesh, int slot, GLuint instanceBuffer);
    void makeShadowIndices(GpuMesh& g, const MeshData& mesh);
    void release(GpuMesh& g);

    std::unordered_map<const MeshData*, GpuMesh> m_meshes;
    std::unordered_map<int, GpuCell> m_cells;
    std::uint64_t m_frame = 0;
    int m_updates = 0;
};

}  // namespace engine::gl
