/*
 * Checks how a collision turns into a dent in a mesh and a new collider that fits it. Most tests
 * build a body from a few vertices at known distances from a contact point, report a hand-made
 * collision or call OnMeshForce, and compare vertices with worked numbers. Others compare the dent
 * with a plain per-vertex reference, load the settings from a scene, or let the physics drive a
 * body into a wall. A frame is run before the first hit, so MeshDamage has gathered its meshes,
 * and in most tests another afterwards, so a replaced collider is gone when colliders are counted.
 */
#include "game/interactions/mesh_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/interactions/mesh_dent.h"
#include "platform/mesh/mesh_builders.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/mesh/mesh_library.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "tests/game/interactions/interaction_world.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::MeshCollider;
using engine::MeshData;
using engine::MeshFilter;
using engine::Quat;
using engine::Vec3;

// Vertices along +x from the contact point (0, 0, 1) at the given distances, joined into
// triangles with one vertex behind so the collider has a shape.
MeshData lineFromContact(const std::vector<float>& distances) {
    // Vertex i belongs to distances[i], so tests can index by distance. The two vertices behind
    // reach down to y = -1, which keeps the mesh's lowest point well away from the line at y = 0.
    MeshData m;
    for (float d : distances) m.positions.push_back({d, 0, 1});
    m.positions.push_back({0, -1, -1});
    m.positions.push_back({0, 1, -1});
    const auto back = static_cast<std::uint32_t>(distances.size());
    for (std::uint32_t i = 0; i < back; ++i) m.indices.insert(m.indices.end(), {i, back, back + 1});
    m.recalculateBounds();
    return m;
}

// A collider already marked for destruction is left out, since it can remain in the list until the
// frame has ended. The bool adds 1 or 0.
int meshColliders(const GameObject& o) {
    int n = 0;
    for (const auto& c : o.components())
        n += dynamic_cast<MeshCollider*>(c.get()) && !c->pendingDestroy();
    return n;
}

class CrashDents : public InteractionWorld {
  protected:
    // The body stands at the origin unscaled, so mesh coordinates are also world coordinates until
    // a test moves it. Settings such as optionalMeshList are changed between this call and the
    // first frame.
    GameObject& makeBody(MeshData mesh, const std::string& name = "Body") {
        GameObject& body = engine->scene().createObject(name);
        body.addComponent<MeshFilter>().setMesh(std::make_shared<const MeshData>(std::move(mesh)));
        auto& rb = body.addComponent<engine::Rigidbody>();
        rb.useGravity = false;
        body.addComponent<MeshCollider>();
        body.addComponent<MeshDamage>();
        return body;
    }
    // The default place is 30 units away, out of the body's reach, so physics adds no contact to
    // the one a test sends.
    GameObject& wall(const std::string& tag, Vec3 at = {0, 0, 30}) {
        GameObject& w = engine->scene().createObject("Wall");
        w.setTag(tag);
        w.transform().setPosition(at);
        w.addComponent<engine::BoxCollider>().size = {10, 10, 1};
        return w;
    }
    // Sends the event straight to the body without a physical contact, which lets a test choose
    // speed and normal freely, even pairs that a real hit would not give.
    void collide(GameObject& body, GameObject& other, Vec3 relativeVelocity, Vec3 point,
                 Vec3 normal) {
        engine::Collision c;
        c.other = other.ref();
        c.relativeVelocity = relativeVelocity;
        c.contacts.push_back({point, normal});
        engine->sendCollisionEnter(body, c);
    }
};

// The cases share the default settings, which the numbers show: full strength is 50, so 25 / 50 =
// 0.5, and 100 / 50 = 2 is held to 1. The speed itself counts, not its part along the normal, as
// the landing moves at right angles to the normal and still dents. The normal sets the sign, by
// pointing towards the body's origin or away from it.
TEST_F(CrashDents, CollisionStrengthBecomesForceAndDentsWithinTheRange) {
    struct Case {
        const char* name;
        const char* tag;
        Vec3 velocity;
        Vec3 normal;
        float moved;  // how far the vertex 0.25 from the contact moves, away from it
        bool replaced;
    };
    const Vec3 towardsBody{0, 0, -1};  // contact normal pointing from the wall to the body's origin
    const Case cases[] = {
        {"head-on at 25 gives force 0.5: 1 x 0.5 x (1 - 0.25^2 / 0.5^2)",
         "Untagged",
         {0, 0, 25},
         towardsBody,
         0.375f,
         true},
        {"a landing at 25 counts a tenth: force 0.05",
         "Untagged",
         {0, 25, 0},
         towardsBody,
         0.0375f,
         true},
        {"at twice the full strength the force is 1",
         "Untagged",
         {0, 0, 100},
         towardsBody,
         0.75f,
         true},
        {"a normal pointing away gives a negative strength: nothing moves, the collider is still "
         "new",
         "Untagged",
         {0, 0, 25},
         -towardsBody,
         0,
         true},
        {"\"Concrete\" never dents and keeps the collider",
         "Concrete",
         {0, 0, 100},
         towardsBody,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clearCaptured();
        engine->destroyScene();
        GameObject& body = makeBody(lineFromContact({0, 0.25f, 0.5f, 0.6f}));
        GameObject& other = wall(c.tag);
        frames(1);
        // Kept only to compare addresses. It must not be dereferenced after the hit, because the
        // collider may be destroyed by then.
        MeshCollider* before = body.getComponent<MeshCollider>();
        collide(body, other, c.velocity, {0, 0, 1}, c.normal);
        frames(1);
        const auto& v = body.getComponent<MeshFilter>()->meshData().positions;
        EXPECT_EQ(v[0], Vec3(0, 0, 1)) << "the vertex at the contact point has no direction to go";
        EXPECT_NEAR(v[1].x - 0.25f, c.moved, 1e-5f);
        EXPECT_NEAR(v[1].y, 0, 1e-6f);
        EXPECT_NEAR(v[1].z, 1, 1e-6f);
        EXPECT_EQ(v[2], Vec3(0.5f, 0, 1)) << "0.5 away is outside the range";
        EXPECT_EQ(v[3], Vec3(0.6f, 0, 1));
        EXPECT_EQ(meshColliders(body), 1);
        EXPECT_EQ(body.getComponent<MeshCollider>() != before, c.replaced);
        // The message stands for a collision that was acted on: the hit with a negative strength
        // logs it too, and the one on "Concrete" does not.
        EXPECT_EQ(logged("Collision Entered"), c.replaced ? 1 : 0);
    }
}

TEST_F(CrashDents, AForceAboveOneDentsAsOneAndBothFormsAgree) {
    GameObject& a = makeBody(lineFromContact({0.1f, 0.25f, 0.4f}), "A");
    GameObject& b = makeBody(lineFromContact({0.1f, 0.25f, 0.4f}), "B");
    GameObject& c = makeBody(lineFromContact({0.1f, 0.25f, 0.4f}), "C");
    frames(1);
    // 7 is cut to 1, so A has to equal B exactly. The four-part form used for C carries the force
    // in its last component.
    a.getComponent<MeshDamage>()->OnMeshForce(Vec3(0, 0, 1), 7.0f);
    b.getComponent<MeshDamage>()->OnMeshForce(Vec3(0, 0, 1), 1.0f);
    c.getComponent<MeshDamage>()->OnMeshForce(engine::Vec4(0, 0, 1, 1));
    frames(1);
    const auto& va = a.getComponent<MeshFilter>()->meshData().positions;
    EXPECT_EQ(va, b.getComponent<MeshFilter>()->meshData().positions);
    EXPECT_EQ(va, c.getComponent<MeshFilter>()->meshData().positions);
    // Index 1 is the vertex 0.25 from the point: 1 x 1 x (1 - 0.0625 / 0.25) = 0.75.
    EXPECT_NEAR(va[1].x, 0.25f + 0.75f, 1e-5f);
    // Direct calls each replace the collider; they do not pile up hulls.
    for (GameObject* o : {&a, &b, &c}) EXPECT_EQ(meshColliders(*o), 1);
}

TEST_F(CrashDents, TheFastDentMatchesTheWrittenPerVertexForm) {
    struct Case {
        const char* name;
        Vec3 bodyScale;
        Vec3 childPosition;  // the second mesh holder, under the body
        Vec3 childEuler;
        float impactDirManipulator;
        bool shuffled;  // the body's vertices listed in no spatial order, as a model may be
    };
    const Case cases[] = {
        {"unit scale, straight out from the impact", {1, 1, 1}, {0, 0.5f, 0}, {0, 0, 0}, 0, false},
        {"stretched body, turned child, half way to flat",
         {1.5f, 0.8f, 2},
         {0.3f, 0.2f, -0.4f},
         {10, 70, -20},
         0.5f,
         false},
        {"mirrored body, flat towards the origin",
         {-1, 1, 1.2f},
         {0, 0, 0.6f},
         {0, 180, 0},
         1,
         false},
        {"vertices in random order, stretched body, turned child, straight out",
         {1.5f, 0.8f, 2},
         {0.3f, 0.2f, -0.4f},
         {10, 70, -20},
         0,
         true},
    };
    // The fixed seed gives the same hits on each run with the same standard library, so a failure
    // can be repeated. The generator is shared by the cases, so adding or reordering one changes
    // the hits of those after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->destroyScene();
        MeshData mesh = engine::buildBox({1.6f, 1.0f, 3.8f}, 20);
        if (c.shuffled) {
            // to[i] is the new place of old vertex i. If to[0] is 5, vertex 0 moves to slot 5 and
            // each index 0 becomes 5, so the triangles keep their shape.
            std::vector<std::uint32_t> to(mesh.positions.size());
            for (std::uint32_t i = 0; i < to.size(); ++i) to[i] = i;
            std::shuffle(to.begin(), to.end(), rng);
            std::vector<Vec3> moved(mesh.positions.size());
            for (std::size_t i = 0; i < to.size(); ++i) moved[to[i]] = mesh.positions[i];
            mesh.positions = moved;
            for (std::uint32_t& i : mesh.indices) i = to[i];
            // Normals and colours are still in the old order and would belong to the wrong
            // vertices, so they are dropped.
            mesh.normals.clear();
            mesh.colors.clear();
        }
        GameObject& body = makeBody(mesh);
        body.transform().setPosition({4, 1, -2});
        body.transform().setEulerAngles({5, 35, 0});
        body.transform().setLocalScale(c.bodyScale);
        body.getComponent<MeshDamage>()->impactDirManipulator = c.impactDirManipulator;
        // The child's world pose depends on the body's, so it is the mesh where a mistake in
        // combining the two transforms would show.
        GameObject& child = engine->scene().createObject("Cabin", &body);
        child.transform().setLocalPosition(c.childPosition);
        child.transform().setLocalEulerAngles(c.childEuler);
        child.addComponent<MeshFilter>().setMesh(
            std::make_shared<const MeshData>(engine::buildBox({1.2f, 0.6f, 2}, 16)));
        frames(1);
        auto& damage = *body.getComponent<MeshDamage>();
        ASSERT_EQ(damage.deformed().size(), 2u);
        // Copied before the first hit. From here on the reference changes its own copy while
        // MeshDamage changes the live mesh, and index k means the same mesh in `expected`,
        // `floors` and deformed().
        std::vector<std::vector<Vec3>> expected;
        std::vector<float> floors;  // each mesh's lowest point, which its dents keep to
        for (const auto& f : damage.deformed()) {
            expected.push_back(f->meshData().positions);
            // Taken from the undented vertices and not renewed between hits, so the limit stays at
            // the original lowest point.
            floors.push_back(std::ranges::min(expected.back(), {}, &Vec3::y).y);
        }

        int reached = 0;
        for (int hit = 0; hit < 12; ++hit) {
            // Points on and near the body's surface, forces over the whole range.
            Vec3 local{unit(rng) * 0.8f, unit(rng) * 0.5f, hit % 2 ? 1.9f : unit(rng) * 1.9f};
            // The point is chosen in the body's own space, where the box reaches 0.8, 0.5 and 1.9
            // from its centre, and then moved to world space. Odd hits lie on the front face and
            // even ones anywhere in the box.
            Vec3 point = body.transform().transformPoint(local);
            // Runs from 0.2 to 1.3, so the last three hits also check that both forms cut a force
            // above 1 alike.
            float force = 0.2f + 0.1f * float(hit);
            damage.OnMeshForce(point, force);
            // The second value is the range squared, as the reference expects, and not the range
            // itself.
            game::DentShape shape{damage.maxMoveDelta,
                                  damage.demolutionRange * damage.demolutionRange,
                                  damage.impactDirManipulator};
            for (std::size_t k = 0; k < expected.size(); ++k) {
                shape.floor = floors[k];
                const engine::Transform& holder = damage.deformed()[k]->transform();
                // Read again for each hit, because the frame run between hits may move the body.
                game::DentPose pose{body.transform().position(), body.transform().rotation(),
                                    body.transform().localScale(), holder.position(),
                                    holder.rotation()};
                reached += dentVerticesReference(expected[k], pose, shape, point, force);
            }
            frames(1);
        }
        // Two forms that both moved nothing would agree as well, so this makes sure the comparison
        // below means something.
        EXPECT_GT(reached, 500) << "the hits reach a good share of the vertices";
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const MeshData& got = damage.deformed()[k]->meshData();
            ASSERT_EQ(got.positions.size(), expected[k].size());
            float worst = 0;
            for (std::size_t i = 0; i < expected[k].size(); ++i)
                worst = std::max(worst, glm::length(got.positions[i] - expected[k][i]));
            // This is the worst vertex after twelve hits, so small differences add up within the
            // limit rather than being forgiven hit by hit.
            EXPECT_LT(worst, 1e-4f) << "mesh " << k;
            // The bounds kept with the mesh must equal those worked out afresh from its vertices,
            // without tolerance, so a dent that moves vertices has to bring the bounds along.
            MeshData recomputed = got;
            recomputed.recalculateBounds();
            EXPECT_EQ(got.bounds.min, recomputed.bounds.min);
            EXPECT_EQ(got.bounds.max, recomputed.bounds.max);
        }
    }
}

// A rail meets a car at the lower edge of its side. Straight away from that point the
// vertices under it moved down, and touch after touch the body sank through its own floor
// onto the road. Whichever way the dent turns, no vertex now goes below the mesh's lowest
// point, while the side above still dents.
TEST_F(CrashDents, AHitAtTheLowerEdgeDentsTheSideButNotThroughTheFloor) {
    // 0 sends vertices straight away from the impact and 0.5 turns them half way to flat, so the
    // floor limit is checked for two directions of dent.
    for (float towardsBody : {0.0f, 0.5f}) {
        SCOPED_TRACE("impactDirManipulator " + std::to_string(towardsBody));
        engine->destroyScene();
        // A car-sized box, its floor at y = 0.12 as the fastest car's.
        MeshData box = engine::buildBox({1.9f, 1.0f, 4.4f}, 24);
        // The box is 1 high about its centre, so raising it by 0.62 puts its lowest point at 0.62
        // - 0.5 = 0.12.
        for (Vec3& p : box.positions) p.y += 0.62f;
        GameObject& body = makeBody(box);
        body.getComponent<MeshDamage>()->impactDirManipulator = towardsBody;
        frames(1);
        auto& damage = *body.getComponent<MeshDamage>();
        // Six touches run along the side at x = 0.95, from z = 1.5 back to -0.5. They are 0.4
        // apart with a range of 0.5, so neighbours overlap and vertices are pushed repeatedly. At
        // y = 0.17 they lie just 0.05 above the floor.
        for (int touch = 0; touch < 6; ++touch)
            damage.OnMeshForce(Vec3(0.95f, 0.17f, 1.5f - 0.4f * float(touch)), 0.6f);
        const auto& dented = body.getComponent<MeshFilter>()->meshData().positions;
        // Equality checks both ways: nothing goes below the floor, and the lowest point has not
        // risen either.
        EXPECT_FLOAT_EQ(std::ranges::min(dented, {}, &Vec3::y).y, 0.12f);
        int moved = 0;
        for (std::size_t i = 0; i < dented.size(); ++i)
            moved += glm::length(dented[i] - box.positions[i]) > 0.05f;
        EXPECT_GT(moved, 20) << "the side still dents";
        EXPECT_GE(body.getComponent<MeshFilter>()->meshData().bounds.min.y, 0.12f - 1e-6f);
    }
}

TEST_F(CrashDents, TheMeshesDentedAreTheListOrEveryShownMeshOnTheBody) {
    struct Case {
        const char* name;
        bool useList;
        std::vector<std::string> dented;
    };
    const Case cases[] = {
        {"no list: the body's own mesh and its shown children's", false, {"Body", "Body/Door"}},
        {"a list: only its entries", true, {"Body/Door"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->destroyScene();
        GameObject& body = makeBody(lineFromContact({0.25f}));
        // Both parts have the body's own vertex at the same place, so the hit would reach them
        // alike. What stays undented was therefore left out by choice, not by distance.
        for (const char* name : {"Door", "Spare"}) {
            GameObject& part = engine->scene().createObject(name, &body);
            part.addComponent<MeshFilter>().setMesh(
                std::make_shared<const MeshData>(lineFromContact({0.25f})));
        }
        // Hidden before the first frame, so it is already out of sight when the meshes are
        // gathered.
        body.findChild("Spare")->setActive(false);
        if (c.useList)
            body.getComponent<MeshDamage>()->optionalMeshList.emplace_back(
                body.findChild("Door")->getComponent<MeshFilter>());
        frames(1);
        body.getComponent<MeshDamage>()->OnMeshForce(Vec3(0, 0, 1), 1);
        for (const char* path : {"Body", "Body/Door", "Body/Spare"}) {
            bool expectDent = std::find(c.dented.begin(), c.dented.end(), path) != c.dented.end();
            // Any change from the exact starting value counts as a dent, so the test does not
            // depend on its size.
            const auto& v = find(path).getComponent<MeshFilter>()->meshData().positions;
            EXPECT_EQ(v[0].x != 0.25f, expectDent) << path;
            // An untouched mesh keeps sharing the asset.
            EXPECT_EQ(find(path).getComponent<MeshFilter>()->ownsInstance(), expectDent) << path;
        }
    }
}

TEST_F(CrashDents, TheSceneFilesSettingsShapeTheDent) {
    // Registers the mesh under the name that both MeshFilters in the scene refer to, so it has to
    // come before loadObjects.
    driving->meshes().add(
        "line", [] { return lineFromContact({0.5f}); }, &engine->assets());
    // The settings differ from the defaults so that a value not read from the scene would show.
    // With the default range of 0.5 the vertex at 0.5 would not move at all, and a YforceDamp of 1
    // lets the vertical part of the velocity (0, 3, 4) count in full, giving a speed of 5.
    loadObjects(Json::array(
        {sceneObject("Body",
                     {{{"type", "MeshFilter"}, {"mesh", "line"}},
                      {{"type", "Rigidbody"}, {"useGravity", false}},
                      {{"type", "MeshCollider"}},
                      {{"type", "MeshDamage"},
                       {"maxMoveDelta", 2},
                       {"maxCollisionStrength", 10},
                       {"YforceDamp", 1},
                       {"demolutionRange", 1},
                       {"impactDirManipulator", 0},
                       {"optionalMeshList", {"Body/Door"}},
                       {"hardCrashSound", nullptr},
                       {"lowCrashSound", nullptr}}},
                     {sceneObject("Door", {{{"type", "MeshFilter"}, {"mesh", "line"}}})}),
         sceneObject("Wall", {{{"type", "BoxCollider"}}})}));
    frames(1);
    // Closing at 5 of a full 10: force 0.5; 0.5 units from the contact within a range of 1:
    // 2 x 0.5 x (1 - 0.25) = 0.75.
    collide(find("Body"), find("Wall"), {0, 3, 4}, {0, 0, 1}, {0, 0, -1});
    frames(1);
    EXPECT_NEAR(find("Body/Door").getComponent<MeshFilter>()->meshData().positions[0].x,
                0.5f + 0.75f, 1e-5f);
    EXPECT_EQ(find("Body").getComponent<MeshFilter>()->meshData().positions[0].x, 0.5f)
        << "not on the list";
}

TEST_F(CrashDents, AReplacedColliderKeepsItsLayerAndTriggerSetting) {
    GameObject& body = makeBody(lineFromContact({0.25f}));
    // Set on the first collider before the hit. The component read at the end is its replacement,
    // so a 3 there shows that the layer was carried over.
    body.getComponent<MeshCollider>()->layer = 3;
    GameObject& other = wall("Untagged");
    frames(1);
    collide(body, other, {0, 0, 25}, {0, 0, 1}, {0, 0, -1});
    frames(1);
    ASSERT_EQ(meshColliders(body), 1);
    EXPECT_EQ(body.getComponent<MeshCollider>()->layer, 3);
}

TEST_F(CrashDents, AGoneMeshHolderOrAMissingContactStillLeavesTheBodyACollider) {
    GameObject& body = makeBody(lineFromContact({0.25f}));
    GameObject& part = engine->scene().createObject("Bumper", &body);
    part.addComponent<MeshFilter>().setMesh(
        std::make_shared<const MeshData>(lineFromContact({0.25f})));
    GameObject& other = wall("Untagged");
    frames(1);
    // As first written, a holder destroyed since the start ended the dent on an empty
    // reference after the old collider was taken away, and the body went on without one.
    engine->scene().destroy(part);
    frames(1);
    collide(body, other, {0, 0, 25}, {0, 0, 1}, {0, 0, -1});
    frames(1);
    EXPECT_EQ(meshColliders(body), 1);
    // The body's own mesh still takes the full dent of 0.375 for a force of 0.5 at 0.25 from the
    // contact.
    EXPECT_NEAR(body.getComponent<MeshFilter>()->meshData().positions[0].x, 0.25f + 0.375f, 1e-5f);

    // A collision reported without a contact point has nowhere to dent.
    engine::Collision bare;
    // The contact list stays empty. The vertex must keep the place the first hit gave it, and
    // there must still be exactly one collider.
    bare.other = other.ref();
    bare.relativeVelocity = {0, 0, 25};
    engine->sendCollisionEnter(body, bare);
    frames(1);
    EXPECT_EQ(meshColliders(body), 1);
    EXPECT_NEAR(body.getComponent<MeshFilter>()->meshData().positions[0].x, 0.25f + 0.375f, 1e-5f);
}

TEST_F(CrashDents, ABodyDrivenIntoAWallDentsButLandingOnConcreteDoesNot) {
    GameObject& body = makeBody(engine::buildBox({1.6f, 1.0f, 3.8f}, 12));
    // The box is 1 high, so its underside starts 1 unit above the road, whose top is at y = 0. The
    // 90 frames, 1.5 s, leave time to fall and settle.
    body.transform().setPosition({0, 1.5f, 0});
    body.getComponent<engine::Rigidbody>()->useGravity = true;
    GameObject& floor = engine->scene().createObject("Road");
    floor.setTag("Concrete");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {40, 1, 80};
    wall("Untagged", {0, 1, 12});
    frames(90);
    EXPECT_EQ(logged("Collision Entered"), 0) << "landed on concrete";
    // The mesh is still the shared one, so the landing did not even make a copy of it to dent.
    EXPECT_FALSE(body.getComponent<MeshFilter>()->ownsInstance());

    // The front is at 1.9 and the wall's face at 11.5, so the 9.6 units between them take about
    // half of the 60 frames at 20 per second.
    body.getComponent<engine::Rigidbody>()->setVelocity({0, 0, 20});
    frames(60);
    EXPECT_GE(logged("Collision Entered"), 1);
    const MeshData& dented = body.getComponent<MeshFilter>()->meshData();
    // The same arguments build the same vertices in the same order, so the two meshes can be
    // compared index by index.
    const MeshData fresh = engine::buildBox({1.6f, 1.0f, 3.8f}, 12);
    int moved = 0;
    for (std::size_t i = 0; i < fresh.positions.size(); ++i)
        moved += glm::distance(dented.positions[i], fresh.positions[i]) > 0.01f;
    EXPECT_GT(moved, 0) << "the front is dented";
    EXPECT_EQ(meshColliders(body), 1);
    EXPECT_GT(body.transform().position().y, 0)
        << "still standing on the road with its new collider";
}

}  // namespace
}  // namespace game::test
