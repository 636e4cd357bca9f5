#pragma once

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/gl/gpu_formats.h"

namespace engine::gl {

enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kEmissive = 3,
    kModelX = 4,   // 4, 5, 6
    kNormalX = 7,  // 7, 8, 9
    kInstanceColor = 10,
    kInstanceEmissive = 11,
};

// Vertex attributes of a GpuVertex buffer bound to GL_ARRAY_BUFFER, into the bound VAO.
void pointVertexAttributes();
// Instance attributes of the bound VAO at `byteOffset` in the bound GL_ARRAY_BUFFER.
void enableInstanceAttributes();
void pointInstanceAttributes(std::size_t byteOffset);
// The values instance attributes take when their arrays are off: identity, white, no glow.
void setIdentityInstanceDefaults();

}  // namespace engine::gl
