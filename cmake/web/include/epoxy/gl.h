// The browser build's GL: WebGL2 through emscripten's OpenGL ES 3.0 headers, in the place the
// native build's loader header takes, so the renderer's sources build unchanged.
#pragma once

#include <GLES3/gl3.h>

// WebGL2 has no pipeline-statistics queries and counts no samples (it has only "any sample
// passed"): the frame-time overlay's fragment counts stay off.
#define GL_FRAGMENT_SHADER_INVOCATIONS_ARB 0x82F4
#define GL_SAMPLES_PASSED 0x8914
inline bool epoxy_has_gl_extension(const char* /*name*/) { return false; }
inline void glGetQueryObjectui64v(GLuint /*query*/, GLenum /*pname*/, GLuint64* value) {
    *value = 0;
}
