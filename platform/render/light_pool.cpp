/*
 * Builds the headlamps' patch of light as a flat grid whose vertex colours hold the brightness.
 * buildLightPool() places the vertices row by row and asks lightPoolShare() for each one's share.
 */
#include "platform/render/light_pool.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Eases from 0 to 1 with flat ends, clamped outside the edges; the edges must differ, as their
// distance is the divisor.
float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// Two falloffs multiplied: 0.3 at the bumper, full from 0.25 to 0.5 along and within 0.4 of the
// middle. At along 0.75, across 0.7 each is one half, so the share is 0.25.
float lightPoolShare(float along, float across) {
    // Lamps sit above the bonnet's line, so the road right at the bumper gets a glancing share.
    float lengthwise =
        (0.3f + 0.7f * smoothstep(0, 0.25f, along)) * (1 - smoothstep(0.5f, 1, along));
    float sideways = 1 - smoothstep(0.4f, 1, std::abs(across));
    return lengthwise * sideways;
}

MeshData buildLightPool(const LightPoolShape& shape) {
    MeshData m;
    // At least one row and column, since both are divisors below.
    const int rows = std::max(shape.rows, 1), columns = std::max(shape.columns, 1);
    for (int r = 0; r <= rows; ++r) {
        float along = static_cast<float>(r) / static_cast<float>(rows);
        float half = shape.nearHalf + (shape.farHalf - shape.nearHalf) * along;
        for (int c = 0; c <= columns; ++c) {
            float across = 2 * static_cast<float>(c) / static_cast<float>(columns) - 1;
            float share = lightPoolShare(along, across);
            m.positions.emplace_back(across * half, 0, along * shape.length);
            m.normals.emplace_back(0, 1, 0);
            m.colors.push_back(Color{share, share, share, 1});
        }
    }
    // Vertices lie row by row, columns + 1 to a row: with 8 columns, at(1, 0) is 9.
    auto at = [&](int r, int c) { return static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Clockwise seen from above, as MeshData asks of an upward face.
            for (std::uint32_t i : {at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c),
                                    at(r + 1, c + 1), at(r, c + 1)})
                m.indices.push_back(i);
        }
    }
    m.recalculateBounds();
    return m;
}

}  // namespace engine
