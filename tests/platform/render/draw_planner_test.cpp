#include "platform/render/gl/draw_planner.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/mesh/mesh_builders.h"
#include "platform/render/material_library.h"
#include "platform/render/procedural_meshes.h"
#include "tests/platform/render/render_scene.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using gl::DrawPlanner;

// The planner on the scene as the renderer sees it: gathered items, a camera at the origin
// looking along +z, and a shadow volume that sees everything.
struct DrawPlannerTest : test::CoreFixture {
    std::unique_ptr<MaterialLibrary> materials;
    DrawPlanner planner;
    gl::RendererList renderers;
    std::vector<gl::DrawItem> items;
    gl::Frustum view{glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f)};
    gl::Frustum everywhere{glm::orthoLH_NO(-1e4f, 1e4f, -1e4f, 1e4f, -1e4f, 1e4f)};
    std::shared_ptr<const MeshData> box = std::make_shared<MeshData>(buildBox({1, 1, 1}));
    // Shared, but with too many vertices to be worth baking a copy per renderer.
    std::shared_ptr<const MeshData> ball = std::make_shared<MeshData>(buildSphere(0.5f, 16, 12));

    DrawPlannerTest() { materials = std::make_unique<MaterialLibrary>(engine->assets(), log); }

    const DrawPlanner::Plan& plan(bool batching = true) {
        engine->frame(1.0 / 60);
        gl::gatherDrawItems(renderers, engine->scene(), *materials, items);
        return planner.plan(items, view, &everywhere, batching);
    }
    const DrawPlanner::Plan& planFrames(int n, bool batching = true) {
        for (int i = 0; i < n - 1; ++i) plan(batching);
        return plan(batching);
    }
    static int instancesIn(const DrawPlanner::Plan& p, bool shadow) {
        int n = 0;
        for (const auto& d : p.draws) n += static_cast<int>(shadow ? d.shadow.count : d.main.count);
        return n;
    }
    GameObject& uniqueBox(const std::string& name, Vec3 at) {
        return test::addMesh(*engine, name, std::make_shared<MeshData>(buildBox({1, 1, 1})), "",
                             at);
    }
};

TEST_F(DrawPlannerTest, RenderersSharingAMeshAreOneInstancedDrawPerPass) {
    ASSERT_GT(ball->vertexCount(), DrawPlanner::kMergedSharedVertices);
    for (int i = 0; i < 100; ++i) {
        GameObject& o =
            test::addMesh(*engine, "Ball", ball, "", {float(i % 10) - 5, 0, 20 + float(i / 10)});
        if (i % 4 == 0) o.getComponent<MeshRenderer>()->castShadows = false;
    }
    // A ball with a mirroring scale flips its triangles: it cannot share their draw.
    test::addMesh(*engine, "Mirrored", ball, "", {0, 3, 20}, {}, {-1, 1, 1});

    const DrawPlanner::Plan& p = planFrames(DrawPlanner::kStableFrames + 2);
    ASSERT_EQ(p.draws.size(), 2u);
    EXPECT_FALSE(p.draws[0].mirrored);
    EXPECT_EQ(p.draws[0].main.count, 100u);
    EXPECT_EQ(p.draws[0].shadow.count, 75u);
    EXPECT_TRUE(p.draws[1].mirrored);
    EXPECT_EQ(p.draws[1].main.count, 1u);
    EXPECT_TRUE(p.cellsMain.empty());  // shared meshes are never merged
    EXPECT_EQ(p.instances.size(), 100u + 75u + 2u);
}

TEST_F(DrawPlannerTest, StillBoxesSharingTheirMeshAreMergedAndMovingOnesStayInstances) {
    for (int i = 0; i < 40; ++i)
        test::addMesh(*engine, "Box", box, "", {float(i) * 0.5f + 1, 0, 30});
    // Mirrored boxes merge too: their triangles are flipped as they are baked.
    test::addMesh(*engine, "Mirrored", box, "", {10, 3, 30}, {}, {-1, 1, 1});
    GameObject& a = test::addMesh(*engine, "Spinning", box, "", {5, 5, 30});
    GameObject& b = test::addMesh(*engine, "Spinning", box, "", {7, 5, 30});
    for (int frame = 0; frame < 2 * DrawPlanner::kStableFrames; ++frame) {
        a.transform().setEulerAngles({0, float(frame) * 10, 0});
        b.transform().setEulerAngles({0, float(frame) * 10, 0});
        plan();
    }
    a.transform().setEulerAngles({0, 1, 0});
    b.transform().setEulerAngles({0, 1, 0});
    const DrawPlanner::Plan& p = plan();
    ASSERT_EQ(p.cellsMain.size(), 1u);
    EXPECT_EQ(p.cellsMain[0]->members.size(), 41u);
    EXPECT_EQ(p.cellsMain[0]->indices.size(), 41 * box->indices.size());
    ASSERT_EQ(p.draws.size(), 1u);
    EXPECT_EQ(p.draws[0].main.count, 2u);
    EXPECT_EQ(p.objectsDrawn, 43);
}

TEST_F(DrawPlannerTest, StillSingleMeshesAreMergedAndAMovedOneComesBackOut) {
    for (int i = 0; i < 5; ++i) uniqueBox("Still", {float(i) * 2, 0, 10});
    GameObject& mover = uniqueBox("Mover", {0, 2, 10});

    // Until they have stood still long enough they are drawn one by one.
    const DrawPlanner::Plan& early = plan();
    EXPECT_EQ(early.draws.size(), 6u);
    EXPECT_TRUE(early.cellsMain.empty());

    const DrawPlanner::Plan& merged = planFrames(DrawPlanner::kStableFrames);
    EXPECT_TRUE(merged.draws.empty());
    ASSERT_EQ(merged.cellsMain.size(), 1u);
    const DrawPlanner::Cell& cell = *merged.cellsMain[0];
    EXPECT_EQ(cell.members.size(), 6u);
    EXPECT_EQ(cell.indices.size(), 6 * box->indices.size());
    std::uint64_t revision = cell.revision;

    // Moving one takes it out at once and rebuilds the cell without it.
    mover.transform().setPosition({0, 3, 10});
    const DrawPlanner::Plan& moved = plan();
    ASSERT_EQ(moved.draws.size(), 1u);
    EXPECT_EQ(moved.draws[0].main.count, 1u);
    ASSERT_EQ(moved.cellsMain.size(), 1u);
    EXPECT_EQ(moved.cellsMain[0]->members.size(), 5u);
    EXPECT_GT(moved.cellsMain[0]->revision, revision);

    // Standing still again, it goes back in.
    const DrawPlanner::Plan& settled = planFrames(DrawPlanner::kStableFrames + 1);
    EXPECT_TRUE(settled.draws.empty());
    EXPECT_EQ(settled.cellsMain[0]->members.size(), 6u);

    // A destroyed renderer leaves its cell; the last one gone takes the cell with it.
    for (const auto& root : engine->scene().roots()) engine->scene().destroy(*root);
    const DrawPlanner::Plan& empty = plan();
    EXPECT_TRUE(empty.cellsMain.empty());
    EXPECT_TRUE(planner.cells().empty());
}

TEST_F(DrawPlannerTest, ADetailedMeshStandingStillIsNotMerged) {
    auto body = std::make_shared<const MeshData>(buildBox({1.8f, 1.4f, 4.4f}, 16));
    ASSERT_GT(body->vertexCount(), DrawPlanner::kMergedVertices);
    test::addMesh(*engine, "Parked car", body, "", {0, 0, 10});
    const DrawPlanner::Plan& p = planFrames(2 * DrawPlanner::kStableFrames);
    EXPECT_TRUE(p.cellsMain.empty());
    ASSERT_EQ(p.draws.size(), 1u);
    EXPECT_EQ(p.draws[0].mesh, body);
}

TEST_F(DrawPlannerTest, MergedVerticesAreInWorldSpaceWithTheRendererColour) {
    GameObject& o = uniqueBox("Box", {4, 1, 30});
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().setLocalScale({2, 1, 1});
    o.getComponent<MeshRenderer>()->color = Color{1, 0, 0, 1};
    const DrawPlanner::Plan& p = planFrames(DrawPlanner::kStableFrames + 1);
    ASSERT_EQ(p.cellsMain.size(), 1u);
    const DrawPlanner::Cell& cell = *p.cellsMain[0];
    ASSERT_EQ(cell.vertices.size(), box->positions.size());
    Mat4 world = o.transform().localToWorld();
    for (std::size_t i = 0; i < box->positions.size(); ++i) {
        Vec3 expected = Vec3(world * Vec4(box->positions[i], 1));
        const gl::GpuVertex& v = cell.vertices[i];
        ASSERT_NEAR(v.position[0], expected.x, 1e-4);
        ASSERT_NEAR(v.position[1], expected.y, 1e-4);
        ASSERT_NEAR(v.position[2], expected.z, 1e-4);
        EXPECT_NEAR(glm::length(Vec3(v.normal[0], v.normal[1], v.normal[2])), 1, 1e-4);
        EXPECT_EQ(v.color[0], 255);
        EXPECT_EQ(v.color[1], 0);
    }
    // Scaled 2 along its own x, turned to face +x: 2 m along world z.
    EXPECT_NEAR(cell.hi.z - cell.lo.z, 2, 1e-4);
    EXPECT_NEAR(cell.hi.x - cell.lo.x, 1, 1e-4);
}

TEST_F(DrawPlannerTest, WhatTheCameraCannotSeeIsNotDrawnInTheMainPass) {
    test::addMesh(*engine, "Ahead", ball, "", {0, 0, 10});
    test::addMesh(*engine, "Behind", ball, "", {0, 0, -10});
    test::addMesh(*engine, "Far left", ball, "", {-100, 0, 10});
    uniqueBox("Merged behind", {0, 0, -200});

    const DrawPlanner::Plan& p = planFrames(DrawPlanner::kStableFrames + 1);
    EXPECT_EQ(instancesIn(p, false), 1);
    EXPECT_EQ(instancesIn(p, true), 3);  // the shadow volume sees them all
    EXPECT_TRUE(p.cellsMain.empty());
    EXPECT_EQ(p.cellsShadow.size(), 1u);
    EXPECT_EQ(p.objectsDrawn, 1);
}

TEST_F(DrawPlannerTest, SmallPropsFarAwayAreLeftOutOfTheMainPass) {
    // The ball's bounding sphere (radius 0.87) is drawn up to 520 m away.
    test::addMesh(*engine, "Near ball", ball, "", {0, 0, 500});
    test::addMesh(*engine, "Far ball", ball, "", {0, 0, 540});
    // The same mesh scaled up ten times is seen from ten times as far.
    test::addMesh(*engine, "Big far ball", ball, "", {0, 0, 540}, {}, {10, 10, 10});
    const DrawPlanner::Plan& p = plan();
    EXPECT_EQ(instancesIn(p, false), 2);
    EXPECT_EQ(instancesIn(p, true), 3);  // the shadow pass has its own volume
}

TEST_F(DrawPlannerTest, MergedCellsOutsideTheShadowVolumeComeLast) {
    uniqueBox("Far", {40, 0, 200});
    uniqueBox("Near", {0, 0, 10});
    // A light straight along +z over a 20 m square around the camera's axis.
    gl::Frustum nearby{glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, -100.0f, 100.0f)};
    for (int i = 0; i < DrawPlanner::kStableFrames + 1; ++i) {
        engine->frame(1.0 / 60);
        gl::gatherDrawItems(renderers, engine->scene(), *materials, items);
        planner.plan(items, view, &nearby, true);
    }
    const DrawPlanner::Plan& p = planner.plan(items, view, &nearby, true);
    ASSERT_EQ(p.cellsMain.size(), 2u);
    EXPECT_EQ(p.shadowedCells, 1u);
    EXPECT_LT(p.cellsMain[0]->hi.z, 50);  // the near one, drawn with shadow lookups
    EXPECT_EQ(p.cellsShadow.size(), 1u);
    // Without a shadow pass no cell needs the lookups.
    EXPECT_EQ(planner.plan(items, view, nullptr, true).shadowedCells, 0u);
}

// Meshes that receive no shadow are drawn by the program without the lookup: a cell or an
// instanced draw that held both would shade the one wrongly or pay for the other.
TEST_F(DrawPlannerTest, ReceiversAndNonReceiversNeverShareALookupDraw) {
    struct Case {
        const char* name;
        bool batching;
        bool shared;  // one mesh for all (the ball: instanced), or a box each (merged)
    };
    const Case cases[] = {
        {"instanced", true, true},
        {"merged into one ground cell", true, false},
        {"each on its own", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->destroyScene();
        planner = DrawPlanner{};
        std::vector<MeshRenderer*> renderers;
        for (int i = 0; i < 12; ++i) {
            Vec3 at{float(i % 4) * 2 + 1, float(i / 4) * 2, 10};
            GameObject& o = c.shared ? test::addMesh(*engine, "Ball", ball, "", at, {},
                                                     {i % 3 ? 1.0f : -1.0f, 1, 1})
                                     : uniqueBox("Box", at);
            o.getComponent<MeshRenderer>()->receiveShadows = i % 5 != 0;  // 9 of the 12
            renderers.push_back(o.getComponent<MeshRenderer>());
        }
        auto lookups = [&](const DrawPlanner::Plan& p) {
            int n = 0;
            for (std::size_t i = 0; i < p.shadowedCells; ++i) {
                for (const void* owner : p.cellsMain[i]->members) {
                    EXPECT_TRUE(static_cast<const MeshRenderer*>(owner)->receiveShadows);
                    ++n;
                }
            }
            for (std::size_t i = 0; i < p.shadowedDraws; ++i) n += int(p.draws[i].main.count);
            return n;
        };
        const DrawPlanner::Plan& p = planFrames(DrawPlanner::kStableFrames + 1, c.batching);
        EXPECT_EQ(p.objectsDrawn, 12);
        EXPECT_EQ(lookups(p), 9);
        // Turned off where it stands, a renderer leaves the lookups at once.
        renderers[1]->receiveShadows = false;
        EXPECT_EQ(lookups(plan(c.batching)), 8);
        EXPECT_EQ(lookups(planFrames(DrawPlanner::kStableFrames + 1, c.batching)), 8);
        // Without a shadow pass nothing gets lookups.
        const DrawPlanner::Plan& none = planner.plan(items, view, nullptr, c.batching);
        EXPECT_EQ(none.shadowedCells + none.shadowedDraws, 0u);
    }
}

TEST_F(DrawPlannerTest, WithoutBatchingEveryRendererIsItsOwnDraw) {
    for (int i = 0; i < 10; ++i) test::addMesh(*engine, "Shared", box, "", {float(i), 0, 10});
    for (int i = 0; i < 10; ++i) uniqueBox("Unique", {float(i), 2, 10});
    const DrawPlanner::Plan& p = planFrames(DrawPlanner::kStableFrames + 1, false);
    EXPECT_EQ(p.draws.size(), 20u);
    EXPECT_TRUE(p.cellsMain.empty());
    for (const auto& d : p.draws) EXPECT_EQ(d.main.count, 1u);
}

TEST_F(DrawPlannerTest, AnOwnMeshInstanceThatKeepsChangingIsNeverMerged) {
    GameObject& car = test::addMesh(*engine, "Car", box, "", {0, 0, 10});
    auto* filter = car.getComponent<MeshFilter>();
    for (int frame = 0; frame < 3 * DrawPlanner::kStableFrames; ++frame) {
        if (frame % 3 == 0)
            filter->mutableMesh().positions[0].y += 0.01f;  // a dent every few frames
        const DrawPlanner::Plan& p = plan();
        ASSERT_EQ(p.draws.size(), 1u) << "frame " << frame;
        EXPECT_EQ(p.draws[0].version, filter->version());
        EXPECT_NE(p.draws[0].mesh.get(), box.get());  // its own instance, not the shared box
    }
}

}  // namespace
}  // namespace engine
