/*
 * Derives a mesh's bounds and normals from its vertices and triangles, and merges one mesh into
 * another. Bounds and normals are stored, not computed on reading, so code that moves positions
 * directly has to recalculate them. Merging refreshes the bounds itself.
 */
#include "platform/mesh/mesh_data.h"

#include <algorithm>

namespace engine {

void MeshData::recalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from a vertex, not from zero, keeps the origin out of the box of a mesh that lies
    // away from it.
    Vec3 lo = positions.front();
    Vec3 hi = lo;
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = {lo, hi};
}

void MeshData::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Clockwise seen from outside in a left-handed world: (b-a) x (c-a) points outwards.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice as long as the triangle's area, so adding it unnormalized
        // gives large triangles more weight.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        // A vertex without any triangle of real area gets an up normal instead of a division by
        // zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
}

// `other` must not be this mesh, since its vectors are read while these grow.
std::uint32_t MeshData::append(const MeshData& other, Vec3 offset) {
    auto base = static_cast<std::uint32_t>(positions.size());
    // Attributes this mesh lacks so far are filled so both stay aligned with the positions.
    if (!other.normals.empty() && normals.size() < positions.size())
        normals.resize(positions.size(), Vec3(0, 1, 0));
    if (!other.colors.empty() && colors.size() < positions.size())
        colors.resize(positions.size(), Color{});
    for (const Vec3& p : other.positions) positions.push_back(p + offset);
    if (!normals.empty()) {
        if (other.normals.empty()) {
            normals.resize(positions.size(), Vec3(0, 1, 0));
        } else {
            normals.insert(normals.end(), other.normals.begin(), other.normals.end());
        }
    }
    if (!colors.empty()) {
        if (other.colors.empty()) {
            colors.resize(positions.size(), Color{});
        } else {
            colors.insert(colors.end(), other.colors.begin(), other.colors.end());
        }
    }
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    recalculateBounds();
    return base;
}

}  // namespace engine
