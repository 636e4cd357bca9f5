#include <gtest/gtest.h>

#include <functional>

#include "platform/mesh/mesh_builders.h"

namespace engine::test {
namespace {

// Every closed builder mesh is convex and centred on its origin, so each triangle's winding
// normal must point away from the centre, and the stored normals along with it: a flipped
// face is culled by the renderer and lit from behind.
TEST(MeshBuilders, ClosedShapesFaceOutwards) {
    struct Case {
        const char* name;
        std::function<MeshData()> build;
    };
    const Case cases[] = {
        {"box", [] { return buildBox({1, 2, 3}, 3); }},
        {"cylinder", [] { return buildCylinder(0.5f, 1.0f, 12); }},
        {"sphere", [] { return buildSphere(0.5f, 8, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData m = c.build();
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int inward = 0, faces = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                 d = m.positions[m.indices[i + 2]];
            Vec3 n = glm::cross(b - a, d - a);
            if (glm::length(n) < 1e-7f) continue;  // a sliver at a sphere's pole
            ++faces;
            Vec3 centroid = (a + b + d) / 3.0f;
            if (glm::dot(n, centroid) <= 0 || glm::dot(m.normals[m.indices[i]], centroid) <= 0)
                ++inward;
        }
        EXPECT_GT(faces, 0);
        EXPECT_EQ(inward, 0);
    }
}

}  // namespace
}  // namespace engine::test
