#include "platform/render/procedural_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/render/gl/draw_planner.h"
#include "platform/render/scenery_meshes.h"

namespace engine {
namespace {

// Signed volume from the triangles (divergence theorem); positive when every triangle faces
// outwards with the clockwise-from-outside winding MeshData asks for.
double signedVolume(const MeshData& m) {
    double v = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::dvec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

struct Case {
    const char* name;
    std::function<MeshData()> build;
    double volume;  // expected, cubic metres
    double volumeTolerance;
    Vec3 size;  // of the bounds
};

TEST(ProceduralMeshes, ShapesAreClosedFaceOutwardAndFillTheirBounds) {
    const double pi = std::numbers::pi;
    const Case cases[] = {
        // A wedge is half its bounding box.
        {"ramp", [] { return buildRamp(2, 1, 4); }, 4.0, 1e-6, {2, 1, 4}},
        // 32 flat sides: the inscribed polygon's area times the height.
        {"upright cylinder",
         [] { return buildUprightCylinder(0.5f, 2, 32); },
         0.5 * 32 * 0.25 * std::sin(2 * pi / 32) * 2,
         1e-5,
         {1, 2, 1}},
        // A UV sphere is a bit smaller than the true sphere it approximates.
        {"sphere", [] { return buildSphere(1, 48, 32); }, 4.0 / 3.0 * pi, 0.05, {2, 2, 2}},
        // The scenery shapes fill a unit box: a cone is a third of its base times its height,
        // the stretched hexagon's base three quarters of the square round it.
        {"peak", [] { return buildPeak(); }, 0.25, 1e-5, {1, 1, 1}},
        {"pyramid", [] { return buildPyramid(); }, 1.0 / 3.0, 1e-5, {1, 1, 1}},
        {"prism", [] { return buildPrism(); }, 0.75, 1e-5, {1, 1, 1}},
        // An icosahedron of edge 1/φ.
        {"blob",
         [] { return buildBlob(); },
         5 * (3 + std::sqrt(5.0)) / 12 * std::pow(1 / std::numbers::phi, 3),
         1e-5,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData m = c.build();
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.colors.size(), m.positions.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        EXPECT_NEAR(signedVolume(m), c.volume, c.volumeTolerance);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(m.bounds.size()[axis], c.size[axis], 1e-4);
        EXPECT_NEAR(glm::length(m.bounds.center()), 0, 1e-4);
        // Each triangle's own facing agrees with the normals at its corners.
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            std::uint32_t a = m.indices[i], b = m.indices[i + 1], cc = m.indices[i + 2];
            Vec3 face =
                glm::cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]);
            if (glm::length(face) < 1e-9f) continue;
            Vec3 n = m.normals[a] + m.normals[b] + m.normals[cc];
            ASSERT_GT(glm::dot(face, n), 0) << "triangle " << i / 3;
        }
    }
}

// Hundreds of scenery shapes stand around a level: each must stay small enough for the
// renderer to bake it into its ground cell, or every one becomes a draw of its own.
TEST(ProceduralMeshes, SceneryShapesAreMergedIntoCells) {
    for (const MeshData& m : {buildPeak(), buildPyramid(), buildPrism(), buildBlob(), buildTile()})
        EXPECT_LE(m.vertexCount(), gl::DrawPlanner::kMergedSharedVertices);
    // Paint is seen from above only: the tile faces up, flat, and is the square it says.
    MeshData tile = buildTile();
    for (Vec3 n : tile.normals) EXPECT_NEAR(n.y, 1, 1e-6);
    EXPECT_NEAR(tile.bounds.size().x * tile.bounds.size().z, 1, 1e-6);
    EXPECT_EQ(tile.bounds.size().y, 0);
}

}  // namespace
}  // namespace engine
