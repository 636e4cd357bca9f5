#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/debug/debug_lines.h"

namespace engine::gl {

// The frame's debug lines, depth-tested against the scene but not hiding it.
class DebugLinePass {
  public:
    DebugLinePass() = default;
    ~DebugLinePass();
    DebugLinePass(const DebugLinePass&) = delete;
    DebugLinePass& operator=(const DebugLinePass&) = delete;

    Status init();
    void draw(const std::vector<DebugLines::Line>& lines, const Mat4& viewProjection);

  private:
    GLuint m_program = 0;
    GLint m_viewProjection = -1;
    GLuint m_vao = 0, m_buffer = 0;
    GLsizeiptr m_capacity = 0;
};

}  // namespace engine::gl
