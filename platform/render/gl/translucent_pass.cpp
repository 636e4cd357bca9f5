/*
 * Draws the translucent items one at a time in the order given, so the caller's list must already
 * run from farthest to nearest. Items outside the view are dropped first; the rest are packed into
 * one instance buffer, uploaded once, and each draw reads its own entry.
 */
#include "platform/render/gl/translucent_pass.h"

#include "platform/render/gl/gl_layout.h"
#include "platform/render/gl/gl_mesh_cache.h"

namespace engine::gl {

TranslucentPass::~TranslucentPass() {
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
}

void TranslucentPass::draw(const std::vector<DrawItem>& items, const Frustum& view,
                           GlMeshCache& meshes, GLuint meshInstanceBuffer, FrameStats& stats) {
    // The two lists stay parallel: entry i of one belongs to entry i of the other. m_seen points
    // into `items`, so its pointers are good for this call only.
    m_instances.clear();
    m_seen.clear();
    for (const DrawItem& item : items) {
        if (!view.sees(item.center, item.radius)) continue;
        m_instances.push_back(makeInstance(item.world, item.color, item.emissive));
        m_seen.push_back(&item);
    }
    if (m_seen.empty()) return;
    if (!m_buffer) glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(GpuInstance)),
                 m_instances.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < m_seen.size(); ++i) {
        const DrawItem& item = *m_seen[i];
        GlMeshCache::GpuMesh& g = meshes.get(item.mesh, item.meshVersion, meshInstanceBuffer);
        glBindVertexArray(g.vao[g.current]);
        // The vertex array's instance attributes read this pass's buffer for this draw; the
        // opaque draws point them back at theirs before each of their own.
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        // OpenGL 3.3 has no base instance for draws, so the attributes are moved instead: item 2
        // starts 2 * sizeof(GpuInstance) bytes in.
        pointInstanceAttributes(i * sizeof(GpuInstance));
        // A mirroring transform reverses the winding on screen, so the front face flips with it or
        // culling would drop the wrong side.
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        stats.triangles += g.indexCount / 3;
    }
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
