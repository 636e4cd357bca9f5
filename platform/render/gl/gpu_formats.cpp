/*
 * Packs matrices and colours into the plain records that are uploaded to the GPU.
 */
#include "platform/render/gl/gpu_formats.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

// Out-of-range values are clamped first, then rounded to nearest: 0.5 gives 127.5 and becomes 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

GpuInstance makeInstance(const Mat4& m, const Color& color, const Color& emissive) {
    GpuInstance out{};
    for (int row = 0; row < 3; ++row) {
        // glm indexes by column first, so this transposes into rows; the translation lands in
        // model[3], model[7] and model[11].
        for (int col = 0; col < 4; ++col) out.model[row * 4 + col] = m[col][row];
    }
    glm::mat3 linear(m);
    // A zero scale has no inverse; its normals do not matter, only that they stay finite.
    glm::mat3 n =
        std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out.normal[row * 3 + col] = n[col][row];
    }
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = color.a;
    out.emissive[0] = emissive.r;
    out.emissive[1] = emissive.g;
    out.emissive[2] = emissive.b;
    return out;
}

}  // namespace engine::gl
