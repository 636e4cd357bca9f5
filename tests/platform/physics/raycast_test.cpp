#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"

namespace engine::test {
namespace {

using RaycastTest = PhysicsFixture;

TEST_F(RaycastTest, HitsWithinLengthOnlyAndSkipsTriggersAndMaskedLayers) {
    struct Case {
        const char* name;
        float boxDistance;
        bool trigger;
        int layer;
        std::uint32_t mask;
        QueryTriggers triggers;
        bool hits;
    };
    const Case cases[] = {
        // A unit box 7 ahead: its near face at 6.5 is within a ray of 8.
        {"box at 7", 7, false, kDefaultLayer, kDefaultRaycastLayers, QueryTriggers::Ignore, true},
        // 9 ahead, the near face at 8.5 is past the ray's end.
        {"box at 9", 9, false, kDefaultLayer, kDefaultRaycastLayers, QueryTriggers::Ignore, false},
        // Trigger volumes are passed through unless the query asks for them.
        {"trigger, default", 7, true, kDefaultLayer, kDefaultRaycastLayers, QueryTriggers::Ignore,
         false},
        {"trigger, asked for", 7, true, kDefaultLayer, kDefaultRaycastLayers,
         QueryTriggers::Collide, true},
        // The ignore-raycast layer is outside the default mask; another mask leaves layer 5 out.
        {"ignore-raycast layer", 7, false, kIgnoreRaycastLayer, kDefaultRaycastLayers,
         QueryTriggers::Ignore, false},
        {"masked layer", 7, false, 5, ~(1u << 5), QueryTriggers::Ignore, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& target = box("Target", {0, 0.5f, c.boxDistance});
        auto* collider = target.getComponent<BoxCollider>();
        collider->isTrigger = c.trigger;
        collider->layer = c.layer;
        RaycastHit hit;
        bool got = world->raycast({0, 0.5f, 0}, {0, 0, 1}, 8, hit, c.mask, c.triggers);
        EXPECT_EQ(got, c.hits);
        if (got) {
            EXPECT_NEAR(hit.distance, c.boxDistance - 0.5f, 1e-3f);
            EXPECT_NEAR(hit.point.z, c.boxDistance - 0.5f, 1e-3f);
            EXPECT_GT(glm::dot(hit.normal, Vec3(0, 0, -1)), 0.999f);
            EXPECT_EQ(hit.object.get(), &target);
            EXPECT_EQ(hit.collider.get(), collider);
        }
        engine->scene().destroy(target);
        run(kStep);
    }
}

// A vehicle's wheel ray passes through the vehicle's own body and sees what that body can
// touch; looking on every layer it also sees what the body passes through. Never triggers.
TEST_F(RaycastTest, AWheelRayPassesItsOwnBodyAndSeesWhatTheBodyMeets) {
    constexpr int kCarLayer = 8, kLooseLayer = 9;
    world->setLayerCollision(kCarLayer, kLooseLayer, false);
    GameObject& car = box("Car", {0, 2, 0}, {2, 1, 4}, 1000);
    car.getComponent<Rigidbody>()->isKinematic = true;
    car.getComponent<BoxCollider>()->layer = kCarLayer;
    const Rigidbody& body = *car.getComponent<Rigidbody>();
    struct Case {
        const char* name;
        int layer;
        bool trigger;
        WheelRayLayers layers;
        bool hits;
    };
    const Case cases[] = {
        // The road: the ray from above the car goes through the car and stops on it.
        {"ground the car meets", kDefaultLayer, false, WheelRayLayers::MetByBody, true},
        // Loose debris the car drives through: the wheels roll through it too.
        {"debris the car passes", kLooseLayer, false, WheelRayLayers::MetByBody, false},
        // The look under the car for the air levelling counts it.
        {"debris, every layer", kLooseLayer, false, WheelRayLayers::All, true},
        {"a trigger volume", kDefaultLayer, true, WheelRayLayers::All, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& under = box("Under", {0, 0, 0}, {4, 1, 4});
        auto* collider = under.getComponent<BoxCollider>();
        collider->layer = c.layer;
        collider->isTrigger = c.trigger;
        world->syncTransforms();
        WheelRayHit hit;
        bool got = world->wheelRay({0, 4, 0}, {0, -1, 0}, body, hit, c.layers);
        EXPECT_EQ(got, c.hits);
        if (got) {
            EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
            EXPECT_NEAR(hit.fraction, 0.7f, 1e-4f);
            EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
            EXPECT_NEAR(glm::length(hit.normal), 1, 1e-6f);
        }
        engine->scene().destroy(under);
        run(kStep);
    }

    // Cast during a step, the ray builds nothing: a body still pending casts no ray yet.
    box("Ground", {0, 0, 0}, {4, 1, 4});
    GameObject& fresh = box("Fresh", {0, 2, 8}, {2, 1, 4}, 1000);
    WheelRayHit hit;
    EXPECT_FALSE(world->wheelRay({0, 4, 0}, {0, -1, 0}, *fresh.getComponent<Rigidbody>(), hit));
    world->syncTransforms();
    EXPECT_TRUE(world->wheelRay({0, 4, 0}, {0, -1, 0}, *fresh.getComponent<Rigidbody>(), hit));
}

TEST_F(RaycastTest, RayFromInsideABodySeesWhatIsAheadAndNamesTheChildCollider) {
    // A vehicle-like body: a box carrying a second collider on a child object, and a ray cast
    // from inside it (as traffic casts from its own centre).
    GameObject& truck = box("Truck", {0, 0.5f, 0}, {2, 1, 4}, 100);
    truck.getComponent<Rigidbody>()->isKinematic = true;
    GameObject& cab = engine->scene().createObject("Cab", &truck);
    cab.transform().setLocalPosition({0, 1, 1.5f});
    cab.addComponent<BoxCollider>().size = {2, 1, 1};
    GameObject& obstacle = box("Obstacle", {0, 0.8f, 6});
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({0, 0.8f, 0}, {0, 0, 1}, 8, hit));
    EXPECT_EQ(hit.object.get(), &obstacle);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_FALSE(hit.rigidbody);
    // From behind, over the obstacle: the child's collider is named with its own object and
    // with the Rigidbody of the body it belongs to.
    ASSERT_TRUE(world->raycast({0, 1.5f, 8}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.object.get(), &cab);
    EXPECT_EQ(hit.rigidbody.get(), truck.getComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 6, 1e-3f);
}

// A yard of every kind of collider, for comparing the parallel query with single rays.
class ParallelRayTest : public PhysicsFixture {
  protected:
    ParallelRayTest() {
        world->setGravity({0, 0, 0});
        box("Ground", {0, -0.5f, 0}, {60, 1, 60});
        for (int i = 0; i < 12; ++i) {
            GameObject& b =
                box("Crate" + std::to_string(i), {float(i % 4) * 5 - 7, 0.5f, float(i / 4) * 6 - 6},
                    {1 + 0.2f * float(i % 3), 1, 1.5f});
            b.transform().setEulerAngles({0, 17.0f * float(i), 0});
        }
        ball("Ball", {4, 1, 9}, 1.2f, 0);
        GameObject& pill = engine->scene().createObject("Pill");
        pill.transform().setPosition({-9, 1, 8});
        pill.addComponent<CapsuleCollider>().direction = 2;
        GameObject& ramp = engine->scene().createObject("Ramp");
        ramp.transform().setPosition({9, 0.2f, -8});
        ramp.transform().setEulerAngles({0, 30, 0});
        ramp.addComponent<MeshFilter>().mesh.name = "box";
        ramp.addComponent<MeshCollider>();
        // A kinematic truck with a cab on a child: one compound body.
        GameObject& truck = box("Truck", {0, 0, 0}, {2, 1.5f, 4}, 10);
        truck.getComponent<BoxCollider>()->center = {0, 0.75f, 0};
        truck.getComponent<Rigidbody>()->isKinematic = true;
        GameObject& cab = engine->scene().createObject("Cab", &truck);
        cab.transform().setLocalPosition({0, 2, 1.5f});
        cab.addComponent<BoxCollider>().size = {2, 1, 1};
        truckBody = truck.getComponent<Rigidbody>();
        GameObject& gate = box("Gate", {0, 1, 12}, {8, 3, 0.4f});
        gate.getComponent<BoxCollider>()->isTrigger = true;
        GameObject& hidden = box("OnLayer5", {-4, 0.5f, 14}, {2, 2, 2});
        hidden.getComponent<BoxCollider>()->layer = 5;
        // Enough steps for the broadphase to file the bodies that keep still apart from the
        // moving ones: the query must walk both.
        run(0.1f);
    }
    Rigidbody* truckBody = nullptr;
};

TEST_F(ParallelRayTest, FindsWhatSingleRaysFindForEveryShapeAndSetting) {
    // Fans of three parallel rays from pseudo-random points in every direction, with each query
    // setting: whatever a single ray finds, the parallel query must find too, and nothing else.
    struct Setting {
        const char* name;
        std::uint32_t mask;
        QueryTriggers triggers;
    };
    const Setting settings[] = {
        {"default", kDefaultRaycastLayers, QueryTriggers::Ignore},
        {"triggers too", kDefaultRaycastLayers, QueryTriggers::Collide},
        {"layer 5 left out", ~(1u << 5), QueryTriggers::Ignore},
    };
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    int hits = 0;
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        for (int fan = 0; fan < 400; ++fan) {
            Vec3 base{next() * 30 - 15, next() * 4 - 0.5f, next() * 30 - 15};
            Vec3 dir{next() * 2 - 1, next() * 1.2f - 0.7f, next() * 2 - 1};
            if (glm::length(dir) < 0.1f) continue;
            Vec3 side{next() - 0.5f, 0, next() - 0.5f};
            const float length = 2 + next() * 14;
            const std::array<Vec3, 3> origins = {base + side, base, base - side};
            std::array<RaycastHit, 3> together;
            const std::uint32_t got =
                world->raycastParallel(origins, dir, length, together, nullptr, s.mask, s.triggers);
            for (std::size_t i = 0; i < 3; ++i) {
                SCOPED_TRACE(fan * 3 + int(i));
                RaycastHit alone;
                const bool single =
                    world->raycast(origins[i], dir, length, alone, s.mask, s.triggers);
                ASSERT_EQ(bool(got & (1u << i)), single);
                if (!single) continue;
                ++hits;
                EXPECT_EQ(together[i].object.get(), alone.object.get());
                EXPECT_EQ(together[i].collider.get(), alone.collider.get());
                EXPECT_EQ(together[i].rigidbody.get(), alone.rigidbody.get());
                EXPECT_NEAR(together[i].distance, alone.distance, 1e-4f);
                EXPECT_LT(glm::distance(together[i].point, alone.point), 1e-4f);
                EXPECT_GT(glm::dot(together[i].normal, alone.normal), 0.9999f);
            }
        }
    }
    // The fans are spread so that a good share of them meet something.
    EXPECT_GT(hits, 600);
}

TEST_F(ParallelRayTest, TheCastersOwnBodyIsPassedThroughAndARayFromInsideMissesIt) {
    struct Case {
        const char* name;
        Vec3 origin;
        const Rigidbody* ignore;
        const char* expected;  // the object hit, or null
    };
    const Case cases[] = {
        // From inside the truck's box (a compound with the cab) the ray sees only what is ahead.
        {"inside, nothing ignored", {0, 0.5f, 0}, nullptr, "Crate10"},
        // From behind the truck: its box is in the way, unless it is the caster's own.
        {"behind, nothing ignored", {0, 0.5f, -3}, nullptr, "Truck"},
        {"behind, truck ignored", {0, 0.5f, -3}, truckBody, "Crate10"},
        // Its child's collider belongs to the same body and is passed through too.
        {"behind the cab, truck ignored", {0, 2, -3}, truckBody, nullptr},
        {"behind the cab, nothing ignored", {0, 2, -3}, nullptr, "Cab"},
    };
    // Crate10 stands at (3, 0.5, 6) turned; move it onto the ray's line.
    engine->scene().find("Crate10")->transform().setPositionAndRotation({0, 0.5f, 5},
                                                                        Quat(1, 0, 0, 0));
    world->syncTransforms();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 origins[] = {c.origin};
        RaycastHit hit;
        const std::uint32_t got =
            world->raycastParallel(origins, {0, 0, 1}, 8, {&hit, 1}, c.ignore);
        ASSERT_EQ(got != 0, c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(hit.object->name(), c.expected);
        }
    }
}

TEST_F(ParallelRayTest, RefusesMoreRaysThanItHoldsOrHitsWithoutRoom) {
    struct Case {
        const char* name;
        std::size_t rays;
        std::size_t room;
    };
    const Case cases[] = {
        {"33 rays", 33, 33},
        {"room for fewer hits than rays", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> origins(c.rays, Vec3{0, 0.5f, -3});
        std::vector<RaycastHit> hits(c.room);
        EXPECT_EQ(world->raycastParallel(origins, {0, 0, 1}, 8, hits), 0u);
        EXPECT_EQ(
            logsWith("PhysicsWorld.raycastParallel: refused " + std::to_string(c.rays) + " rays"),
            1);
    }
}

// Still colliders are looked at only when a transform at or above them is written: a write
// anywhere up the chain, after the collider has already stood through steps, must still move
// it before the next query.
TEST_F(RaycastTest, AStillColliderFollowsCodeMovesOfItsObjectOrAnyParent) {
    struct Case {
        const char* name;
        int written;  // 0 the collider's own object, 1 its parent, 2 the parent's parent
    };
    const Case cases[] = {
        {"its own object moved", 0},
        {"its parent moved", 1},
        {"the parent's parent moved", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& top = engine->scene().createObject("Top");
        GameObject& middle = engine->scene().createObject("Middle", &top);
        GameObject& target = engine->scene().createObject("Target", &middle);
        target.transform().setLocalPosition({0, 0.5f, 7});
        target.addComponent<BoxCollider>();
        run(5 * kStep);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({0, 0.5f, 0}, {0, 0, 1}, 8, hit));
        GameObject* chain[] = {&target, &middle, &top};
        Transform& moved = chain[c.written]->transform();
        moved.setLocalPosition(moved.localPosition() + Vec3(20, 0, 0));
        run(kStep);
        EXPECT_FALSE(world->raycast({0, 0.5f, 0}, {0, 0, 1}, 8, hit)) << "left where it was";
        ASSERT_TRUE(world->raycast({20, 0.5f, 0}, {0, 0, 1}, 8, hit)) << "found where it went";
        EXPECT_EQ(hit.object.get(), &target);
        engine->scene().destroy(top);
        run(kStep);
    }
}

}  // namespace
}  // namespace engine::test
