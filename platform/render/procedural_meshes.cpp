/*
 * Generates simple meshes in code, centred on the origin, and registers them by name in the mesh
 * library. Triangles are listed clockwise as seen from outside, and in these axes the cross
 * product of their edges then points outwards, so winding and normals have to change together.
 * Flat faces get vertices of their own for hard edges, while curved sides share vertices for
 * smooth shading. Each builder ends by recomputing the bounds from the finished positions.
 */
#include "platform/render/procedural_meshes.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include "platform/mesh/mesh_library.h"
#include "platform/render/light_pool.h"

namespace engine {

namespace {

// A flat quad a-b-c-d listed clockwise seen from the side it faces.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    // The first three corners must not lie in one line, or the cross product is zero and the
    // normal becomes NaN. The fourth is taken to lie in their plane.
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void addTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Color color) {
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

}  // namespace

// A wedge rising from -z to +z. The letters of a corner's name give its signs: l or r for x, d or
// u for y, b or f for z. With all three sizes equal the slope's normal is (0, 0.71, -0.71).
MeshData buildRamp(float width, float height, float length, Color color) {
    MeshData m;
    float x = width * 0.5f, y = height * 0.5f, z = length * 0.5f;
    Vec3 ldb{-x, -y, -z}, rdb{x, -y, -z}, ldf{-x, -y, z}, rdf{x, -y, z};
    Vec3 luf{-x, y, z}, ruf{x, y, z};
    addQuad(m, ldb, luf, ruf, rdb, color);  // the slope
    addQuad(m, rdf, ruf, luf, ldf, color);  // the high end
    addQuad(m, ldb, rdb, rdf, ldf, color);  // underside
    addTriangle(m, rdb, ruf, rdf, color);   // +x side
    addTriangle(m, ldf, luf, ldb, color);   // -x side
    m.recalculateBounds();
    return m;
}

MeshData buildUprightCylinder(float radius, float height, int segments, Color color) {
    assert(segments >= 3);
    MeshData m;
    float y = height * 0.5f;
    // Sine goes to x and cosine to z, so step 0 lies at +z and a quarter turn at +x.
    auto at = [&](int i) {
        double a = 2 * std::numbers::pi * i / segments;
        return Vec2(static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a)));
    };
    // The side: smooth normals, one vertex pair per segment edge.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    // Runs one step past the last segment, repeating the first edge, so that the index loop can
    // take the next pair without wrapping round. With 16 segments that makes 34 side vertices.
    for (int i = 0; i <= segments; ++i) {
        Vec2 d = at(i);
        for (float h : {-y, y}) {
            m.positions.push_back({d.x * radius, h, d.y * radius});
            m.normals.push_back({d.x, 0, d.y});
            m.colors.push_back(color);
        }
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t b0 = base + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Going round from +z towards +x is clockwise seen from above.
        m.indices.insert(m.indices.end(), {b0, t1, t0, b0, b1, t1});
    }
    // The caps repeat the rim with vertical normals; sharing the side's vertices would shade the
    // edge as if it were rounded.
    for (float side : {1.0f, -1.0f}) {
        auto center = static_cast<std::uint32_t>(m.positions.size());
        m.positions.push_back({0, side * y, 0});
        m.normals.push_back({0, side, 0});
        m.colors.push_back(color);
        for (int i = 0; i <= segments; ++i) {
            Vec2 d = at(i);
            m.positions.push_back({d.x * radius, side * y, d.y * radius});
            m.normals.push_back({0, side, 0});
            m.colors.push_back(color);
        }
        for (int i = 0; i < segments; ++i) {
            // The rim starts right after the centre vertex, and its repeated last point keeps `b`
            // valid for the final segment.
            std::uint32_t a = center + 1 + i, b = a + 1;
            if (side > 0) {
                m.indices.insert(m.indices.end(), {center, a, b});
            } else {
                // The bottom is seen from below, so the same fan is listed the other way round.
                m.indices.insert(m.indices.end(), {center, b, a});
            }
        }
    }
    m.recalculateBounds();
    return m;
}

MeshData buildSphere(float radius, int segments, int rings, Color color) {
    assert(segments >= 3 && rings >= 2);
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        double polar = std::numbers::pi * r / rings;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            double a = 2 * std::numbers::pi * s / segments;
            // Already unit length, so it serves as the normal and, scaled by the radius, as the
            // position.
            Vec3 n{static_cast<float>(std::sin(polar) * std::sin(a)),
                   static_cast<float>(std::cos(polar)),
                   static_cast<float>(std::sin(polar) * std::cos(a))};
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.colors.push_back(color);
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // `a` and `b` are neighbours on one ring, `c` and `d` the points under them on the
            // next.
            std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // At the poles a whole ring falls on one point, so one triangle of each cell there
            // would have no area and is left out. With 8 segments and 4 rings this gives 8 + 16 +
            // 16 + 8 = 48 triangles.
            if (r != 0) m.indices.insert(m.indices.end(), {a, c, b});
            if (r != rings - 1) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
    m.recalculateBounds();
    return m;
}

// A flat arrow pointing to +z, made of a top, a darker underside and a wall round the outline.
// `headLength` must be less than `length`: their difference is the shaft's length, whatever `grow`
// is, and at zero the shaft collapses.
MeshData buildGuideArrow(const GuideArrowShape& a, Color top, Color side) {
    MeshData m;
    const float g = a.grow;
    // `grow` enlarges the outline unevenly: 0.09 widens the shaft by 0.09 on each side and the
    // head by 0.144, and moves the tip forward by 0.18. Thickness is not affected.
    const float w = a.shaftHalfWidth + g, h = a.headHalfWidth + g * 1.6f;
    const float back = -a.length * 0.5f - g, tip = a.length * 0.5f + g * 2;
    // Moves back with `grow`, so the head's rear edge gains a margin too.
    const float joint = a.length * 0.5f - a.headLength - g;
    const float y = a.thickness * 0.5f;
    // The outline going round clockwise seen from above.
    const Vec2 ring[7] = {{-w, back}, {-w, joint}, {-h, joint}, {0, tip},
                          {h, joint}, {w, joint},  {w, back}};
    auto at = [](Vec2 p, float height) { return Vec3(p.x, height, p.y); };
    const Color under{side.r * 0.6f, side.g * 0.6f, side.b * 0.6f, side.a};
    for (float face : {y, -y}) {
        const bool up = face > 0;
        const Color c = up ? top : under;
        // The outline is concave where shaft and head meet, so it is cut there: points 0, 1, 5 and
        // 6 form the shaft, 2, 3 and 4 the head. The pieces touch along the joint and do not
        // overlap.
        Vec3 s0 = at(ring[0], face), s1 = at(ring[1], face), s2 = at(ring[5], face),
             s3 = at(ring[6], face);
        Vec3 h0 = at(ring[2], face), h1 = at(ring[3], face), h2 = at(ring[4], face);
        if (up) {
            addQuad(m, s0, s1, s2, s3, c);
            addTriangle(m, h0, h1, h2, c);
        } else {
            addQuad(m, s3, s2, s1, s0, c);
            addTriangle(m, h2, h1, h0, c);
        }
    }
    for (int i = 0; i < 7; ++i) {
        // The modulo joins the last point to the first and closes the wall across the back. Going
        // round clockwise from above makes each wall quad face outwards; reversing `ring` would
        // turn them all inwards.
        Vec2 p = ring[i], q = ring[(i + 1) % 7];
        addQuad(m, at(p, -y), at(q, -y), at(q, y), at(p, y), side);
    }
    m.recalculateBounds();
    return m;
}

// Each name is registered with a function that builds the mesh, not with a finished mesh. The
// captures are empty, so the functions hold no reference to anything local here.
void addRenderShapes(MeshLibrary& library, AssetCatalog* catalog) {
    library.add(
        "ramp", [] { return buildRamp(); }, catalog);
    library.add(
        "sphere", [] { return buildSphere(); }, catalog);
    library.add(
        "column", [] { return buildUprightCylinder(); }, catalog);
    library.add(
        "guide_arrow",
        [] {
            return buildGuideArrow({}, {0.35f, 1, 0.4f, 1}, {0.1f, 0.6f, 0.2f, 1});
        },
        catalog);
    library.add(
        "guide_arrow_outline",
        [] {
            // The same arrow made larger and nearly black; its thickness is set by hand because
            // `grow` leaves height alone.
            GuideArrowShape rim;
            rim.grow = 0.09f;
            rim.thickness = 0.1f;
            return buildGuideArrow(rim, {0.02f, 0.05f, 0.03f, 1}, {0.02f, 0.05f, 0.03f, 1});
        },
        catalog);
    library.add(
        "light_pool", [] { return buildLightPool(); }, catalog);
}

}  // namespace engine
