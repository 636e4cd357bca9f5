/*
 * Draws the frame's particle quads in two blended streams. prepare turns the effects into
 * camera-facing data on the CPU, and draw uploads and draws first the covering quads, then the
 * glowing ones, through one vertex array, one vertex buffer and a fixed index list. init has to
 * succeed first, and prepare has to run before draw in each frame, because draw takes whatever the
 * batch holds.
 */
#include "platform/render/gl/particle_pass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/gl_program.h"

namespace engine::gl {

namespace {

// Fog as the meshes have it, per vertex. A covering sprite turns the fog's colour with
// distance; a glowing one fades out instead, since adding fog colour would brighten the haze.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
uniform float uFogFades;
out vec2 vCorner;
out vec4 vColor;
void main() {
    float fog = clamp((distance(aPosition, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vColor = vec4(mix(aColor.rgb, uFogColor, fog * (1.0 - uFogFades)), aColor.a * (1.0 - fog * uFogFades));
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A round, soft sprite from the corner coordinates alone: no texture to fetch.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float fall = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * fall);
}
)";

void setColor(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

// The glDelete calls ignore zero names, so a pass that was not initialised needs no checks here,
// but the OpenGL context has to be current.
ParticlePass::~ParticlePass() {
    glDeleteProgram(m_program);
    glDeleteBuffers(1, &m_vertices);
    glDeleteBuffers(1, &m_indices);
    glDeleteVertexArrays(1, &m_vao);
}

Status ParticlePass::init() {
    Result<GLuint> p = buildProgram("particles", kParticleVertex, kParticleFragment);
    if (!p) return Status::failure(p.error());
    m_program = *p;
    auto u = [&](const char* name) { return glGetUniformLocation(m_program, name); };
    m_viewProjection = u("uViewProjection");
    m_cameraPosition = u("uCameraPosition");
    m_fogRange = u("uFogRange");
    m_fogColor = u("uFogColor");
    m_fogFades = u("uFogFades");

    // Every quad is the same two triangles of its four vertices: one index list serves all.
    std::vector<GLushort> quads;
    quads.reserve(ParticleBatch::kMaxQuads * 6);
    for (int q = 0; q < ParticleBatch::kMaxQuads; ++q) {
        // Indices are 16 bits wide, so kMaxQuads may not exceed 16384, whose last vertex is 65535.
        // Quad 2 starts at vertex 8 and gives 8, 9, 10, 8, 10, 11.
        auto b = static_cast<GLushort>(q * 4);
        for (int i : {0, 1, 2, 0, 2, 3}) quads.push_back(static_cast<GLushort>(b + i));
    }
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertices);
    glGenBuffers(1, &m_indices);
    glBindVertexArray(m_vao);
    // The vertex array records this binding, so it has to be bound first; drawStream then needs no
    // index buffer of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(GLushort)),
                 quads.data(), GL_STATIC_DRAW);
    // Each attribute pointer below captures the buffer bound at that moment. It refers to the
    // buffer's name, so the pointers stay good when drawStream gives it a new store.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    using V = ParticleBatch::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<const void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<const void*>(offsetof(V, corner)));
    glEnableVertexAttribArray(2);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          reinterpret_cast<const void*>(offsetof(V, color)));
    glBindVertexArray(0);
    return {};
}

// Expects draw to have set the program, vertex array and blending; an empty stream costs no upload
// or draw call.
void ParticlePass::drawStream(const std::vector<ParticleBatch::Vertex>& vertices,
                              FrameStats& stats) {
    if (vertices.empty()) return;
    auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleBatch::Vertex));
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    // The capacity starts at 64 KiB and only grows. After a stream of 100000 bytes, one of 20000
    // still asks for 100000, so the store's size seldom changes.
    m_capacity = std::max(m_capacity, std::max<GLsizeiptr>(bytes, 64 * 1024));
    // A fresh store for each stream: the draw before may still be reading the old one.
    glBufferData(GL_ARRAY_BUFFER, m_capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    // Four vertices make a quad: 40 vertices are 10 quads, drawn with the first 60 indices.
    auto quads = static_cast<GLsizei>(vertices.size() / 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
    stats.triangles += 2 * quads;
    stats.particles += quads;
}

int ParticlePass::prepare(const EffectList& effects, const Mat4& view, Vec3 eye,
                          const SkyLook& look) {
    ParticleBatch::View v;
    v.eye = eye;
    // The view matrix's rows are the camera's axes in the world.
    v.right = Vec3(view[0][0], view[1][0], view[2][0]);
    v.up = Vec3(view[0][1], view[1][1], view[2][1]);
    // Taken without a change of sign, so the view matrix has to look along its own positive z
    // axis.
    v.forward = Vec3(view[0][2], view[1][2], view[2][2]);
    // An intensity of 0 still gives 0.35 and 0.5 gives 0.675; from 1 upwards it stays at 1. With
    // ambient 0.3 and light colour 1, full light makes a channel 0.3 + 0.6 = 0.9.
    float lit = std::min(1.0f, 0.35f + look.lightIntensity * 0.65f);
    v.light = Color{std::min(1.0f, look.ambient.r + look.lightColor.r * lit * 0.6f),
                    std::min(1.0f, look.ambient.g + look.lightColor.g * lit * 0.6f),
                    std::min(1.0f, look.ambient.b + look.lightColor.b * lit * 0.6f), 1};
    m_batch.build(effects, v);
    return m_batch.quads();
}

void ParticlePass::draw(const Mat4& viewProjection, Vec3 eye, const SkyLook& look,
                        FrameStats& stats) {
    if (m_batch.quads() == 0) return;

    glUseProgram(m_program);
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(m_cameraPosition, eye.x, eye.y, eye.z);
    glUniform2f(m_fogRange, look.fogStart, look.fogEnd);
    setColor(m_fogColor, look.fogColor);
    glBindVertexArray(m_vao);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // sprites and marks are seen from either side
    // Covering sprites go first, since drawn later they would paint over the glows already added.
    glUniform1f(m_fogFades, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawStream(m_batch.covering(), stats);
    // With fading on, the alpha falls to zero in full fog, and as this blend scales the added
    // colour by alpha, nothing is added there.
    glUniform1f(m_fogFades, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawStream(m_batch.glowing(), stats);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
