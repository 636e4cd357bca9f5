#include "platform/physics/mesh_collider.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/mesh/mesh_filter.h"

namespace engine::test {
namespace {

using MeshColliderTest = PhysicsFixture;

GameObject& meshObject(Scene& scene, const char* name, const char* mesh, Vec3 position) {
    GameObject& o = scene.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<MeshFilter>().mesh.name = mesh;
    return o;
}

TEST_F(MeshColliderTest, StaticTriangleMeshCarriesAMovingHullBuiltFromAMesh) {
    meshObject(engine->scene(), "Floor", "plane", {0, 0, 0}).addComponent<MeshCollider>();
    GameObject& crate = meshObject(engine->scene(), "Crate", "box", {0, 3, 0});
    crate.transform().setLocalScale({2, 1, 2});
    crate.addComponent<Rigidbody>().mass = 5;
    crate.addComponent<MeshCollider>();
    GameObject& b = ball("Ball", {3, 2, 3});
    run(3);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    // The hull has the mesh's (scaled) shape plus a thin margin.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.04f);
    EXPECT_NEAR(crate.transform().position().x, 0, 0.01f);
}

TEST_F(MeshColliderTest, RemovalWaitsForTheEndOfTheFrameAndANewColliderTakesTheDentedShape) {
    struct Case {
        const char* name;
        bool moving;
    };
    const Case cases[] = {
        // A static object: exact triangles.
        {"static", false},
        // A moving (kinematic here, so it stays put) body: a hull of the mesh.
        {"moving", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& target = meshObject(engine->scene(), "Target", "box", {0, 0.5f, 5});
        if (c.moving) target.addComponent<Rigidbody>().isKinematic = true;
        target.addComponent<MeshCollider>();
        const float tolerance = c.moving ? 0.05f : 1e-3f;
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({0, 0.5f, 0}, {0, 0, 1}, 10, hit));
        EXPECT_NEAR(hit.distance, 4.5f, tolerance);

        // Dent the near face 1 unit towards the ray and swap the collider, as crash damage does.
        engine->scene().destroy(*target.getComponent<MeshCollider>());
        auto& filter = *target.getComponent<MeshFilter>();
        MeshData& mesh = filter.mutableMesh();
        for (Vec3& p : mesh.positions)
            if (p.z < -0.49f) p.z -= 1;
        mesh.recalculateBounds();
        target.addComponent<MeshCollider>();
        ASSERT_TRUE(world->raycast({0, 0.5f, 0}, {0, 0, 1}, 10, hit));
        EXPECT_NEAR(hit.distance, 3.5f, tolerance);
        run(kStep);
        ASSERT_TRUE(world->raycast({0, 0.5f, 0}, {0, 0, 1}, 10, hit));
        EXPECT_NEAR(hit.distance, 3.5f, tolerance);

        // Removed and not replaced: still there until the frame ends.
        engine->scene().destroy(*target.getComponent<MeshCollider>());
        EXPECT_TRUE(world->raycast({0, 0.5f, 0}, {0, 0, 1}, 10, hit));
        run(kStep);
        EXPECT_FALSE(world->raycast({0, 0.5f, 0}, {0, 0, 1}, 10, hit));
        engine->scene().destroy(target);
        run(kStep);
    }
}

}  // namespace
}  // namespace engine::test
