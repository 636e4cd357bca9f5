#include "platform/mesh/mesh_simplify.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/mesh/mesh_builders.h"

namespace engine::test {
namespace {

// The coarse triangles of a finely gridded box: far fewer, over the box's own vertices, none
// folded onto a line, facing outwards as the originals do, and still reaching every side of
// the box (a shadow cast from them has the box's outline).
TEST(MeshSimplifyTest, ClusteredBoxKeepsItsOutlineWithFewerTriangles) {
    struct Case {
        const char* name;
        Vec3 size;
        int subdivisions, cells;
        bool sidesStayApart;  // every side spans several cells, so no two sides fold together
    };
    const Case cases[] = {
        {"car-sized, fine grid", {1.8f, 1.4f, 4.4f}, 24, 16, true},
        {"cube, cells coarser than the grid", {1, 1, 1}, 12, 4, true},
        // Thinner than a cell: top and bottom fold into one sheet with triangles facing both
        // ways, which still casts the slab's shadow.
        {"flat slab", {4, 0.1f, 4}, 16, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData box = buildBox(c.size, c.subdivisions);
        std::vector<std::uint32_t> coarse = clusteredIndices(box, c.cells);
        ASSERT_EQ(coarse.size() % 3, 0u);
        EXPECT_LT(coarse.size() * 4, box.indices.size());
        Vec3 lo(1e9f), hi(-1e9f);
        std::set<std::array<std::uint32_t, 3>> seen;
        for (std::size_t i = 0; i < coarse.size(); i += 3) {
            std::array<std::uint32_t, 3> t{coarse[i], coarse[i + 1], coarse[i + 2]};
            for (std::uint32_t v : t) {
                ASSERT_LT(v, box.vertexCount());
                lo = glm::min(lo, box.positions[v]);
                hi = glm::max(hi, box.positions[v]);
            }
            ASSERT_TRUE(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) << "triangle " << i / 3;
            EXPECT_TRUE(seen.insert(t).second) << "triangle " << i / 3 << " repeated";
            const Vec3 &a = box.positions[t[0]], &b = box.positions[t[1]], &d = box.positions[t[2]];
            Vec3 n = glm::cross(b - a, d - a);
            if (!c.sidesStayApart || glm::length(n) < 1e-9f) continue;
            EXPECT_GE(glm::dot(n, (a + b + d) / 3.0f - box.bounds.center()), 0)
                << "triangle " << i / 3 << " faces inwards";
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(lo[k], box.bounds.min[k]);
            EXPECT_FLOAT_EQ(hi[k], box.bounds.max[k]);
        }
    }
}

TEST(MeshSimplifyTest, NothingToClusterGivesNoTriangles) {
    EXPECT_TRUE(clusteredIndices(MeshData{}, 16).empty());
    EXPECT_TRUE(clusteredIndices(buildBox({1, 1, 1}, 2), 0).empty());
    // An index past the vertices drops its triangle rather than reading beyond them.
    MeshData broken = buildBox({1, 1, 1}, 1);
    broken.indices[0] = 1000;
    std::vector<std::uint32_t> coarse = clusteredIndices(broken, 64);
    EXPECT_EQ(coarse.size(), broken.indices.size() - 3);
}

}  // namespace
}  // namespace engine::test
