/*
 * Checks that mesh holders share one asset until one of them writes, and that the builders produce
 * the expected vertex counts and outward winding. The first test edits one holder's vertices, then
 * compares it with a second holder, the asset store and a spawned copy. The second needs no engine
 * and walks the triangles of each built mesh.
 */
#include "platform/mesh/mesh_filter.h"

#include <gtest/gtest.h>

#include "platform/mesh/mesh_builders.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/physics_mixins.h"

namespace engine::test {
namespace {

class MeshFilterTest : public EngineFixture<Meshes> {
  protected:
    MeshFilter& holder(const char* name) {
        GameObject& o = engine->scene().createObject(name);
        auto& f = o.addComponent<MeshFilter>();
        f.mesh.name = "box";
        return f;
    }
};

TEST_F(MeshFilterTest, WritingOneHoldersMeshLeavesTheAssetAndOtherHoldersAlone) {
    MeshFilter& a = holder("A");
    MeshFilter& b = holder("B");
    // A copy by value, taken before the write: a reference would change along with the asset and
    // hide a write that leaked into it.
    const MeshData asset = *meshes.find("box");
    EXPECT_EQ(&a.meshData(), &b.meshData());  // shared until written
    auto before = a.version();

    std::vector<Vec3> dented = a.vertices();
    dented[0] += Vec3(0, 0, -0.4f);
    a.setVertices(dented);
    a.recalculateBounds();

    EXPECT_GT(a.version(), before);
    EXPECT_TRUE(a.ownsInstance());
    EXPECT_FALSE(b.ownsInstance());
    EXPECT_EQ(a.meshData().positions[0], asset.positions[0] + Vec3(0, 0, -0.4f));
    EXPECT_EQ(b.meshData().positions[0], asset.positions[0]);
    EXPECT_EQ(meshes.find("box")->positions[0], asset.positions[0]);
    // Vertex 0 starts on the box's low z side, so moving it by -0.4 must push the bounds out by as
    // much, less 0.01 for rounding.
    EXPECT_LT(a.meshData().bounds.min.z, asset.bounds.min.z - 0.39f);
    // Spawned copies start from the asset, not from the dented instance.
    GameObject& copy = engine->scene().spawn(a.gameObject());
    EXPECT_EQ(copy.getComponent<MeshFilter>()->meshData().positions[0], asset.positions[0]);
}

TEST(MeshBuildersTest, FacesPointOutwardsAndGridsHaveTheVerticesAsked) {
    struct Case {
        const char* name;
        MeshData mesh;
        std::size_t vertices;
    };
    // The plane's 3 by 2 cells need 4 x 3 = 12 vertices; a cylinder cap has 12 on the rim and one
    // in the middle, 13.
    const Case cases[] = {
        // Six faces of (n + 1)² vertices each.
        {"box", buildBox({2, 1, 4}, 4), 6 * 25},
        {"plane", buildPlane({10, 10}, 3, 2), 12},
        // A tread quad per segment and two capped fans.
        {"cylinder", buildCylinder(0.5f, 0.3f, 12), 12 * 4 + 2 * 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.vertexCount(), c.vertices);
        Vec3 centre = c.mesh.bounds.center();
        for (std::size_t i = 0; i + 2 < c.mesh.indices.size(); i += 3) {
            const Vec3& p0 = c.mesh.positions[c.mesh.indices[i]];
            const Vec3& p1 = c.mesh.positions[c.mesh.indices[i + 1]];
            const Vec3& p2 = c.mesh.positions[c.mesh.indices[i + 2]];
            Vec3 n = glm::cross(p1 - p0, p2 - p0);
            // From the mesh centre to the triangle's centroid, which points outwards because the
            // closed shapes are convex.
            Vec3 out = (p0 + p1 + p2) / 3.0f - centre;
            // In a flat mesh the centroid offset lies in the plane itself, so its dot product with
            // the normal would be 0 and fail the check.
            if (c.mesh.bounds.size().y == 0) out = {0, 1, 0};  // the plane faces up
            ASSERT_GT(glm::dot(n, out), 0) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

}  // namespace
}  // namespace engine::test
