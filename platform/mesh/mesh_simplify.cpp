/*
 * Derives a coarse index list by mapping each vertex to one representative of its grid cell and
 * rewriting the triangles with those. The mesh itself is not changed.
 */
#include "platform/mesh/mesh_simplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// The order of the corners affects the hash, which suits the lookup: triangles of opposite winding
// count as different.
struct TriangleHash {
    std::size_t operator()(const std::array<std::uint32_t, 3>& t) const {
        std::size_t h = t[0];
        h = h * 0x9E3779B97F4A7C15ull + t[1];
        return h * 0x9E3779B97F4A7C15ull + t[2];
    }
};

}  // namespace

std::vector<std::uint32_t> clusteredIndices(const MeshData& mesh, int cellsAlongLongest) {
    const std::size_t count = mesh.positions.size();
    if (count == 0 || cellsAlongLongest < 1) return {};
    Bounds b = mesh.bounds;
    // The stored bounds may lag behind moved vertices, so they are widened to take in every
    // position.
    for (const Vec3& p : mesh.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    Vec3 size = b.size();
    float longest = std::max({size.x, size.y, size.z});
    // A 4 × 2 × 1 box with 8 cells along the longest side gets cells of 0.5. If all points
    // coincide, 1 avoids dividing by zero.
    float cell = longest > 0 ? longest / static_cast<float>(cellsAlongLongest) : 1;
    Vec3 centre = b.center();

    auto key = [&](Vec3 p) {
        Vec3 q = (p - b.min) / cell;
        auto axis = [&](float v) {
            // A vertex on the far face would land one cell too far: 4 / 0.5 is 8, clamped to 7.
            return static_cast<std::uint64_t>(
                std::clamp(static_cast<int>(v), 0, cellsAlongLongest - 1));
        };
        // Each axis has 16 bits, so keys stay distinct up to 65536 cells per axis.
        return axis(q.x) | axis(q.y) << 16 | axis(q.z) << 32;
    };
    std::unordered_map<std::uint64_t, std::uint32_t> chosen;
    chosen.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto [it, fresh] = chosen.try_emplace(key(mesh.positions[i]), i);
        if (fresh) continue;
        float now = glm::length(mesh.positions[it->second] - centre);
        if (glm::length(mesh.positions[i] - centre) > now) it->second = i;
    }

    std::vector<std::uint32_t> out;
    std::unordered_set<std::array<std::uint32_t, 3>, TriangleHash> seen;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::array<std::uint32_t, 3> tri{};
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t v = mesh.indices[t + k];
            if (v >= count) {
                valid = false;
                break;
            }
            // Every vertex was entered under this same key above, so the lookup finds it.
            tri[k] = chosen.at(key(mesh.positions[v]));
        }
        if (!valid || tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
        // The same triangle with the same winding, whichever corner it starts from.
        std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
        // With the smallest index first, (7, 2, 5) becomes (2, 5, 7), while the reverse (7, 5, 2)
        // becomes (2, 7, 5) and is kept apart.
        if (!seen.insert(tri).second) continue;
        out.insert(out.end(), tri.begin(), tri.end());
    }
    return out;
}

}  // namespace engine
