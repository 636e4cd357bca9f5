#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// An axis-aligned box in the mesh's local coordinates.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// A triangle mesh on the CPU: what the renderer uploads and what mesh colliders are built
// from. Attributes are per vertex; `colors` and `normals` may be empty. Three indices make a
// triangle, wound clockwise seen from outside (the world is left-handed).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    void recalculateBounds();
    // Area-weighted vertex normals from the triangles.
    void recalculateNormals();
    // Appends `other`, moved by `offset`; returns the index of its first vertex.
    std::uint32_t append(const MeshData& other, Vec3 offset = {0, 0, 0});
};

}  // namespace engine
