#include <gtest/gtest.h>

#include "physics_fixture.h"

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

}  // namespace
}  // namespace engine::test
