#include "platform/render/scenery_meshes.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "platform/mesh/mesh_library.h"

namespace engine {

namespace {

// Appends a flat polygon of three or four corners facing along `n`.
void addFlat(MeshData& m, std::initializer_list<Vec3> corners, Vec3 n, Color color) {
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : corners) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.colors.push_back(color);
    }
    for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
    if (corners.size() == 4)
        for (std::uint32_t i : {0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A flat triangle turned to face away from `inside` (every shape here is convex), so the
// winding is right whichever order the corners come in.
void addFacet(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Color color) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    addFlat(m, {a, b, c}, n, color);
}

// A flat quad facing away from the upright axis, four corners going round it: the column's
// sides share their corners so the column stays under the merge limit.
void addSide(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    Vec3 n = glm::cross(b - a, c - a);
    Vec3 out{(a.x + b.x) * 0.5f, 0, (a.z + b.z) * 0.5f};
    if (glm::dot(n, out) < 0) {
        std::swap(b, d);
        n = -n;
    }
    addFlat(m, {a, b, c, d}, n, color);
}

// The corners of a regular polygon of `sides` round +y, stretched to span -0.5..0.5 on x and z.
template <int Sides>
std::array<Vec2, Sides> ring() {
    std::array<Vec2, Sides> out{};
    float wide = 0, deep = 0;
    for (int i = 0; i < Sides; ++i) {
        double a = 2 * std::numbers::pi * i / Sides;
        out[i] = {static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a))};
        wide = std::max(wide, std::abs(out[i].x));
        deep = std::max(deep, std::abs(out[i].y));
    }
    for (Vec2& p : out) p = {p.x * 0.5f / wide, p.y * 0.5f / deep};
    return out;
}

template <int Sides>
MeshData cone(std::array<Vec2, Sides> base, Color color) {
    MeshData m;
    const Vec3 tip{0, 0.5f, 0}, inside{0, -0.25f, 0}, floor{0, -0.5f, 0};
    for (int i = 0; i < Sides; ++i) {
        Vec3 a{base[i].x, -0.5f, base[i].y};
        Vec3 b{base[(i + 1) % Sides].x, -0.5f, base[(i + 1) % Sides].y};
        addFacet(m, a, b, tip, inside, color);
        addFacet(m, a, b, floor, floor + Vec3(0, 0.5f, 0), color);
    }
    m.recalculateBounds();
    return m;
}

}  // namespace

MeshData buildPeak(Color color) { return cone<6>(ring<6>(), color); }

MeshData buildPyramid(Color color) {
    return cone<4>({Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}},
                   color);
}

MeshData buildPrism(Color color) {
    MeshData m;
    const auto base = ring<6>();
    const Vec3 inside{0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        Vec2 p = base[i], q = base[(i + 1) % 6];
        Vec3 lo0{p.x, -0.5f, p.y}, lo1{q.x, -0.5f, q.y}, hi0{p.x, 0.5f, p.y}, hi1{q.x, 0.5f, q.y};
        addSide(m, lo0, lo1, hi1, hi0, color);
        addFacet(m, hi0, hi1, {0, 0.5f, 0}, inside, color);
        addFacet(m, lo0, lo1, {0, -0.5f, 0}, inside, color);
    }
    m.recalculateBounds();
    return m;
}

MeshData buildBlob(Color color) {
    // The twelve corners (0, ±1, ±φ) and their turns, scaled so the widest reach is 0.5.
    const float phi = static_cast<float>(std::numbers::phi);
    const float s = 0.5f / phi;
    std::array<Vec3, 12> v{};
    int k = 0;
    for (float a : {-1.0f, 1.0f}) {
        for (float b : {-phi, phi}) {
            v[k++] = Vec3(0, a, b) * s;
            v[k++] = Vec3(a, b, 0) * s;
            v[k++] = Vec3(b, 0, a) * s;
        }
    }
    // The faces are the triples of corners one edge apart from each other.
    const float edge = 2 * s;
    auto near = [&](int i, int j) { return std::abs(glm::length(v[i] - v[j]) - edge) < 1e-3f; };
    MeshData m;
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j)
            for (int l = j + 1; l < 12; ++l)
                if (near(i, j) && near(j, l) && near(i, l))
                    addFacet(m, v[i], v[j], v[l], {0, 0, 0}, color);
    m.recalculateBounds();
    return m;
}

MeshData buildTile(Color color) {
    MeshData m;
    addFacet(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0, -1, 0}, color);
    addFacet(m, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, -1, 0}, color);
    m.recalculateBounds();
    return m;
}

void addSceneryShapes(MeshLibrary& library, AssetCatalog* catalog) {
    library.add(
        "peak", [] { return buildPeak(); }, catalog);
    library.add(
        "pyramid", [] { return buildPyramid(); }, catalog);
    library.add(
        "prism", [] { return buildPrism(); }, catalog);
    library.add(
        "blob", [] { return buildBlob(); }, catalog);
    library.add(
        "tile", [] { return buildTile(); }, catalog);
}

}  // namespace engine
