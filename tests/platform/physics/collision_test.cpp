#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace engine::test {
namespace {

using CollisionTest = PhysicsFixture;

TEST_F(CollisionTest, EntryReportsRelativeVelocityAndNormalsFacingEachSide) {
    struct Case {
        const char* name;
        Vec3 wallPosition;
        Vec3 wallSize;
        Vec3 ballStart;
        Vec3 ballVelocity;
        Vec3 normalOnBall;  // from the wall towards the ball
    };
    const Case cases[] = {
        // Dropped onto the ground: the ground pushes up on the ball.
        {"onto the ground", {0, -0.5f, 0}, {20, 1, 20}, {0, 0.7f, 0}, {0, -6, 0}, {0, 1, 0}},
        // Thrown sideways into a wall on its right: the wall pushes left.
        {"into a wall", {3, 0, 0}, {1, 10, 10}, {0, 0, 0}, {8, 0, 0}, {-1, 0, 0}},
        // Head-on along +z into a wall ahead.
        {"head-on", {0, 0, 4}, {10, 10, 1}, {0, 0, 0}, {0, 0, 12}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->setGravity({0, 0, 0});
        GameObject& wall = box("Wall", c.wallPosition, c.wallSize);
        auto& onWall = wall.addComponent<EntryRecorder>();
        GameObject& b = ball("Ball", c.ballStart, 0.5f, 2);
        auto& onBall = b.addComponent<EntryRecorder>();
        run(kStep);
        b.getComponent<Rigidbody>()->setVelocity(c.ballVelocity);
        run(1);

        ASSERT_EQ(onBall.collisions.size(), 1u);
        ASSERT_EQ(onWall.collisions.size(), 1u);
        const Collision& seen = onBall.collisions[0];
        EXPECT_EQ(seen.other.get(), &wall);
        EXPECT_EQ(onWall.collisions[0].other.get(), &b);
        // The wall's velocity as seen from the ball: minus the ball's velocity at the impact.
        EXPECT_NEAR(glm::length(seen.relativeVelocity - (-c.ballVelocity)), 0,
                    0.05f * glm::length(c.ballVelocity));
        EXPECT_NEAR(glm::length(onWall.collisions[0].relativeVelocity - c.ballVelocity), 0,
                    0.05f * glm::length(c.ballVelocity));
        ASSERT_FALSE(seen.contacts.empty());
        EXPECT_GT(glm::dot(seen.contacts[0].normal, c.normalOnBall), 0.99f);
        EXPECT_GT(glm::dot(onWall.collisions[0].contacts[0].normal, -c.normalOnBall), 0.99f);
        // Closing speed along the normal is positive; the point lies on the ball's surface.
        EXPECT_GT(glm::dot(seen.relativeVelocity, seen.contacts[0].normal), 0);
        EXPECT_NEAR(glm::length(seen.contacts[0].point - onBall.positionsAtCollision[0]), 0.5f,
                    0.06f);

        engine->scene().destroy(wall);
        engine->scene().destroy(b);
        run(kStep);
    }
}

TEST_F(CollisionTest, FastBodyDoesNotPassThroughAThinWall) {
    world->setGravity({0, 0, 0});
    GameObject& wall = box("Wall", {0, 0, 10}, {10, 10, 0.2f});
    auto& onWall = wall.addComponent<EntryRecorder>();
    GameObject& b = ball("Bullet", {0, 0, 0}, 0.1f, 0.1f);
    run(kStep);
    b.getComponent<Rigidbody>()->setVelocity({0, 0, 120});  // 2.4 units per step
    run(0.5f);
    EXPECT_LT(b.transform().position().z, 10);
    EXPECT_EQ(onWall.collisions.size(), 1u);
}

}  // namespace
}  // namespace engine::test
