/*
 * Draws the frame's debug lines in one call, as pairs of coloured vertices written into a streamed
 * buffer. init() must succeed before draw() is used: it builds the program and records the vertex
 * layout in a vertex array that draw() then only binds.
 */
#include "platform/render/gl/debug_line_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_layout.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"

namespace engine::gl {

// Needs the GL context to be current still. Names left at 0 by a failed init() are ignored by the
// delete calls.
DebugLinePass::~DebugLinePass() {
    glDeleteProgram(m_program);
    glDeleteBuffers(1, &m_buffer);
    glDeleteVertexArrays(1, &m_vao);
}

Status DebugLinePass::init() {
    Result<GLuint> p = buildProgram("debug lines", shaders::kLineVertex, shaders::kLineFragment);
    if (!p) return Status::failure(p.error());
    m_program = *p;
    m_viewProjection = glGetUniformLocation(m_program, "uViewProjection");
    glGenBuffers(1, &m_buffer);
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    // The attribute pointers remember the buffer bound here, so the binding has to come first. The
    // buffer keeps its name when draw() gives it new storage, and the vertex array stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    pointVertexAttributes();
    glBindVertexArray(0);
    return {};
}

void DebugLinePass::draw(const std::vector<DebugLines::Line>& lines, const Mat4& viewProjection) {
    if (lines.empty()) return;
    std::vector<GpuVertex> vertices;
    vertices.reserve(lines.size() * 2);
    for (const DebugLines::Line& l : lines) {
        for (Vec3 p : {l.from, l.to}) {
            GpuVertex v{};
            v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
            v.color[0] = toByte(l.color.r), v.color[1] = toByte(l.color.g),
            v.color[2] = toByte(l.color.b);
            v.color[3] = toByte(l.color.a);
            vertices.push_back(v);
        }
    }
    auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex));
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    m_capacity = std::max(m_capacity, bytes);
    // Passing null gives the buffer fresh storage, so the driver need not wait for a draw still
    // reading the old one. The size never shrinks: after 100 lines, a frame with 10 still
    // allocates 200 vertices and fills 20.
    glBufferData(GL_ARRAY_BUFFER, m_capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    glUseProgram(m_program);
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_vao);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    // The mask is global GL state and also governs depth clears, so it must be switched on again.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
