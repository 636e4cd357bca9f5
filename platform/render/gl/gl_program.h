#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/core/result.h"

namespace engine::gl {

// The first lines of every shader. Desktop OpenGL 3.3 core now; an OpenGL ES 3.0 build swaps
// this for "#version 300 es" with default precisions, and the shader bodies stay as they are.
extern const char* const kShaderHeader;
// The GLSL version line the ImGui backend wants.
extern const char* const kImGuiGlslVersion;

// A linked program; the error names the program and carries the compiler's log. `defines`
// ("#define SHADOWS 1\n") goes between the header and the bodies: software rasterisers run both
// sides of a branch, so optional work is a variant of its own, not an `if`.
Result<GLuint> buildProgram(const std::string& name, const char* vertexBody,
                            const char* fragmentBody, const char* defines = "");

}  // namespace engine::gl
