#pragma once

#include <cstdint>

#include "platform/core/math.h"

// The vertex and instance records the renderer hands to OpenGL, kept free of GL headers so the
// batching can be built and tested without a context.
namespace engine::gl {

// One vertex as the GPU holds it: 32 bytes.
struct GpuVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    std::uint8_t emissive[4];  // merged batches bake their material's emissive here
};
static_assert(sizeof(GpuVertex) == 32);

// One drawn object of an instanced draw: 112 bytes.
struct GpuInstance {
    float model[12];  // rows x, y, z of the 3×4 object-to-world matrix
    float normal[9];  // rows of the inverse transpose of its 3×3 part
    float color[4];
    float emissive[3];
};
static_assert(sizeof(GpuInstance) == 112);

GpuInstance makeInstance(const Mat4& model, const Color& color, const Color& emissive);
std::uint8_t toByte(float channel);

}  // namespace engine::gl
