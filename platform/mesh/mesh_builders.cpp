/*
 * Builds box, plane and cylinder meshes by appending vertices and triangles to a MeshData. Boxes
 * and planes go through appendGrid, while the cylinder writes its tread and caps itself. Faces
 * that meet at an edge do not share vertices, so each keeps its own normals and the edge stays
 * hard. Triangles are wound so that the cross product of their edges points outwards. The append
 * functions leave the bounds alone; the build functions recalculate them once at the end.
 */
#include "platform/mesh/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The edges must span an area: if `du` and `dv` are parallel or zero, their cross product has no
// direction to normalize.
void appendGrid(MeshData& mesh, Vec3 origin, Vec3 du, Vec3 dv, int cellsU, int cellsV,
                Color color) {
    cellsU = std::max(1, cellsU);
    cellsV = std::max(1, cellsV);
    Vec3 normal = glm::normalize(glm::cross(du, dv));
    // Indices count from here, so a grid can join a mesh that already holds others.
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (int j = 0; j <= cellsV; ++j) {
        for (int i = 0; i <= cellsU; ++i) {
            float s = float(i) / float(cellsU);
            float t = float(j) / float(cellsV);
            mesh.positions.push_back(origin + du * s + dv * t);
            mesh.normals.push_back(normal);
            mesh.colors.push_back(color);
        }
    }
    // Vertices lie row by row, cellsU + 1 to a row: with cellsU = 2, at(1, 1) is base + 4.
    auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (cellsU + 1) + i); };
    for (int j = 0; j < cellsV; ++j) {
        for (int i = 0; i < cellsU; ++i) {
            // (p00, p10, p11) and (p00, p11, p01): both have cross(du, dv) as their normal.
            mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
}

// Each call orders its two edges so that the cross product leaves the box: Y × Z points to +x, Z ×
// Y to -x. The cell counts swap along with the edges. `lo` must not exceed `hi` on any axis, or
// faces turn inwards.
void appendBox(MeshData& m, Vec3 lo, Vec3 hi, int nx, int ny, int nz, Color color) {
    const Vec3 size = hi - lo;
    const Vec3 X{size.x, 0, 0}, Y{0, size.y, 0}, Z{0, 0, size.z};
    appendGrid(m, {hi.x, lo.y, lo.z}, Y, Z, ny, nz, color);  // +x
    appendGrid(m, {lo.x, lo.y, lo.z}, Z, Y, nz, ny, color);  // -x
    appendGrid(m, {lo.x, hi.y, lo.z}, Z, X, nz, nx, color);  // +y
    appendGrid(m, {lo.x, lo.y, lo.z}, X, Z, nx, nz, color);  // -y
    appendGrid(m, {lo.x, lo.y, hi.z}, X, Y, nx, ny, color);  // +z
    appendGrid(m, {lo.x, lo.y, lo.z}, Y, X, ny, nx, color);  // -z
}

MeshData buildBox(Vec3 size, int subdivisions, Color color) {
    MeshData m;
    const int n = std::max(1, subdivisions);
    appendBox(m, size * -0.5f, size * 0.5f, n, n, n, color);
    m.recalculateBounds();
    return m;
}

MeshData buildPlane(Vec2 size, int cellsX, int cellsZ, Color color) {
    MeshData m;
    // The z edge comes first because Z × X points up, so cellsZ is the count along u.
    appendGrid(m, {-size.x * 0.5f, 0, -size.y * 0.5f}, {0, 0, size.y}, {size.x, 0, 0}, cellsZ,
               cellsX, color);
    m.recalculateBounds();
    return m;
}

MeshData buildCylinder(float radius, float width, int segments, Color color) {
    MeshData m;
    // Fewer than three segments would enclose no volume.
    segments = std::max(3, segments);
    float hx = width * 0.5f;
    auto ring = [&](int i) {
        float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
        return Vec2(std::cos(a), std::sin(a));
    };
    // Tread: one quad per segment, with its own outward normals.
    for (int i = 0; i < segments; ++i) {
        Vec2 a = ring(i), b = ring(i + 1);
        Vec3 pa{-hx, a.x * radius, a.y * radius}, pb{-hx, b.x * radius, b.y * radius};
        auto base = static_cast<std::uint32_t>(m.positions.size());
        Vec3 quad[4] = {pa, pb, pb + Vec3(width, 0, 0), pa + Vec3(width, 0, 0)};
        // One normal for the whole quad, halfway between its two rim directions: with four
        // segments, (1, 0) and (0, 1) give about (0.71, 0.71).
        Vec2 mid = glm::normalize(a + b);
        for (const Vec3& p : quad) {
            m.positions.push_back(p);
            m.normals.push_back({0, mid.x, mid.y});
            m.colors.push_back(color);
        }
        // Outward normal is along +radius; pick the winding whose cross product points there.
        Vec3 n = glm::cross(quad[1] - quad[0], quad[2] - quad[0]);
        if (glm::dot(n, Vec3(0, mid.x, mid.y)) > 0) {
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    // Caps: a fan on each side.
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? -hx : hx;
        Vec3 normal{side == 0 ? -1.0f : 1.0f, 0, 0};
        // The caps get rim vertices of their own, since the tread's copies carry radial normals.
        auto centre = static_cast<std::uint32_t>(m.positions.size());
        m.positions.push_back({x, 0, 0});
        m.normals.push_back(normal);
        m.colors.push_back(color);
        for (int i = 0; i < segments; ++i) {
            Vec2 a = ring(i);
            m.positions.push_back({x, a.x * radius, a.y * radius});
            m.normals.push_back(normal);
            m.colors.push_back(color);
        }
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = centre + 1 + std::uint32_t(i);
            // The modulo closes the fan: with 24 segments, the last triangle joins rim vertex 23
            // to rim vertex 0.
            std::uint32_t b = centre + 1 + std::uint32_t((i + 1) % segments);
            Vec3 n = glm::cross(m.positions[a] - m.positions[centre],
                                m.positions[b] - m.positions[centre]);
            // Both caps walk the rim in the same direction but face opposite ways, so one of them
            // needs its corners swapped.
            if (glm::dot(n, normal) > 0) {
                m.indices.insert(m.indices.end(), {centre, a, b});
            } else {
                m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
    }
    m.recalculateBounds();
    return m;
}

}  // namespace engine
