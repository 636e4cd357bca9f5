/*
 * Feeds the physics world values it cannot simulate, NaN, infinities and a body below the floor,
 * and checks that each is logged, contained and recoverable. Both tests step the world between the
 * bad input and the checks, since a bad position or a fall is only noticed during a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.h"

namespace engine::test {
namespace {

using BadInputTest = PhysicsFixture;

TEST_F(BadInputTest, NonFiniteValuesAreRefusedWithALogLineAndNeverReachTheWorld) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& b = ball("Ball", {0, 0.5f, 0});
    GameObject& other = ball("Other", {3, 0.5f, 0});
    auto* rb = b.getComponent<Rigidbody>();
    run(0.5f);

    // Each of these four calls is refused at once with its own log line, before any step runs.
    rb->setVelocity({nan, 0, 0});
    rb->addForce({0, inf, 0});
    rb->addForce({0, 0, nan}, ForceMode::Acceleration);
    rb->setAngularVelocity({0, -inf, 0});
    EXPECT_EQ(logsWith("refused a non-finite value"), 4);

    // The transform takes the value without complaint; the refusal comes in the next step, when
    // the pose would pass to the body.
    b.transform().setPosition({nan, 1, 0});
    run(kStep);
    EXPECT_EQ(logsWith("refused a non-finite position or rotation of Ball"), 1);
    // The object is put back where its body is, and the world goes on.
    EXPECT_TRUE(isFinite(b.transform().position()));
    run(1);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(isFinite(rb->velocity()));
    RaycastHit hit;
    EXPECT_TRUE(world->raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_FALSE(world->raycast({nan, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(BadInputTest, BodyBelowTheFloorIsReportedOnceAndLeavesTheSimulation) {
    world->floorY = -20;
    GameObject& b = ball("Faller", {0, 0, 0});
    int before = world->bodyCount();
    run(3);  // falls about 44 units
    EXPECT_EQ(logsWith("Faller fell below the floor"), 1);
    EXPECT_TRUE(b.getComponent<Rigidbody>()->outOfWorld());
    EXPECT_EQ(world->bodyCount(), before - 1);
    // The height is kept to show that two more seconds leave the body exactly where it was taken
    // out.
    float y = b.transform().position().y;
    run(2);
    EXPECT_EQ(logsWith("fell below the floor"), 1);
    EXPECT_FLOAT_EQ(b.transform().position().y, y);

    // Put back by code, it takes part again.
    b.transform().setPosition({0, 5, 0});
    run(kStep);
    EXPECT_FALSE(b.getComponent<Rigidbody>()->outOfWorld());
    EXPECT_EQ(world->bodyCount(), before);
    // Below 5 after a single step, so gravity acts on the body again.
    EXPECT_LT(b.transform().position().y, 5);
}

}  // namespace
}  // namespace engine::test
