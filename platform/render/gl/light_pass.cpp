/*
 * Draws additive items over an already drawn picture: splitAdditive takes them out of the scene's
 * list, then draw culls them, sorts them by mesh and adds them in instanced draws. All batches
 * share one streamed buffer and find their instances in it by byte offset, so m_instances has to
 * keep the order of m_seen. init has to succeed before draw, which uses the program and uniform
 * locations stored there.
 */
#include "platform/render/gl/light_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_layout.h"
#include "platform/render/gl/gl_mesh_cache.h"
#include "platform/render/gl/gl_program.h"

namespace engine::gl {

namespace {

// The vertex colour carries the pool's shape, the instance's emissive its light; both fade
// together into the fog, which on an additive draw means towards nothing.
const char* const kLightVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 iModelX;
layout(location = 5) in vec4 iModelY;
layout(location = 6) in vec4 iModelZ;
layout(location = 11) in vec3 iEmissive;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;

out vec3 vLight;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iModelX, p), dot(iModelY, p), dot(iModelZ, p));
    float fog = clamp((distance(world, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vLight = aColor.rgb * iEmissive * (1.0 - fog);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kLightFragment = R"(
in vec3 vLight;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(vLight, 1.0);
}
)";

}  // namespace

void splitAdditive(std::vector<DrawItem>& items, std::vector<DrawItem>& lights) {
    moveOut(items, lights, [](const DrawItem& i) { return i.additive; });
}

// Either name may still be zero, since the buffer is made only by the first draw that sees a
// light. Deleting needs the OpenGL context current.
LightPass::~LightPass() {
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
    if (m_program) glDeleteProgram(m_program);
}

Status LightPass::init() {
    Result<GLuint> program = buildProgram("light", kLightVertex, kLightFragment);
    if (!program) return Status::failure(program.error());
    m_program = *program;
    m_viewProjection = glGetUniformLocation(m_program, "uViewProjection");
    m_cameraPosition = glGetUniformLocation(m_program, "uCameraPosition");
    m_fogRange = glGetUniformLocation(m_program, "uFogRange");
    return {};
}

void LightPass::draw(const std::vector<DrawItem>& lights, const Frustum& view,
                     const Mat4& viewProjection, Vec3 eye, const SkyLook& look, GlMeshCache& meshes,
                     GLuint meshInstanceBuffer, FrameStats& stats) {
    // These are pointers into `lights`, good only during this call; the member just keeps its
    // storage from frame to frame.
    m_seen.clear();
    for (const DrawItem& item : lights)
        if (view.sees(item.center, item.radius)) m_seen.push_back(&item);
    if (m_seen.empty()) return;
    // Pools of one shape (every traffic car's) go in one instanced draw; added light does not
    // care about order.
    std::stable_sort(m_seen.begin(), m_seen.end(), [](const DrawItem* a, const DrawItem* b) {
        // The order of addresses means nothing in itself; it only brings equal mesh and version
        // pairs together. Items A, B, A become A, A, B and take two draws instead of three.
        return a->mesh.get() != b->mesh.get() ? a->mesh.get() < b->mesh.get()
                                              : a->meshVersion < b->meshVersion;
    });
    // Filled after the sort, so that index i means the same item in both lists.
    m_instances.clear();
    for (const DrawItem* item : m_seen)
        m_instances.push_back(makeInstance(item->world, item->color, item->emissive));
    if (!m_buffer) glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(GpuInstance)),
                 m_instances.data(), GL_STREAM_DRAW);
    glUseProgram(m_program);
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(m_cameraPosition, eye.x, eye.y, eye.z);
    glUniform2f(m_fogRange, look.fogStart, look.fogEnd);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    // A pool is a sheet seen from above and below alike (a car on a crest looks under it).
    glDisable(GL_CULL_FACE);
    // Each turn draws one run of equal items. With runs of 3 and 2, the first covers indices 0 to
    // 2 and the second starts at 3, reading from 3 * sizeof(GpuInstance).
    for (std::size_t first = 0; first < m_seen.size();) {
        const DrawItem& item = *m_seen[first];
        std::size_t end = first + 1;
        while (end < m_seen.size() && m_seen[end]->mesh == item.mesh &&
               m_seen[end]->meshVersion == item.meshVersion)
            ++end;
        GlMeshCache::GpuMesh& g = meshes.get(item.mesh, item.meshVersion, meshInstanceBuffer);
        glBindVertexArray(g.vao[g.current]);
        // As in the translucent pass: these draws' instance attributes read this pass's buffer.
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        // The byte offset does the work of a base instance: the draw's instance 0 reads
        // m_instances[first].
        pointInstanceAttributes(first * sizeof(GpuInstance));
        auto count = static_cast<GLsizei>(end - first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        // Widened before the multiplication, so many instances of a large mesh do not overflow 32
        // bits.
        stats.triangles += static_cast<std::int64_t>(g.indexCount / 3) * count;
        first = end;
    }
    // Blending, depth writes and culling go back to fixed values, not to what they were before the
    // call.
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
