// Where moving bodies are drawn between physics steps, and that game code still reads the
// stepped state.

#include "platform/core/drawn_poses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace engine::test {
namespace {

using DrawnPosesTest = PhysicsFixture;

constexpr double k144Hz = 1.0 / 144;
constexpr float kSpeed = 10;  // m/s

TEST_F(DrawnPosesTest, ABodyAtConstantSpeedIsDrawnAdvancingEvenlyAt144Fps) {
    world->setGravity({0, 0, 0});
    GameObject& o = ball("Ball", {0, 0, 0});
    GameObject& child = engine->scene().createObject("Marker");
    child.setParent(&o);
    child.transform().setLocalPosition({0, 1, 0});
    frames(1, kStep);
    o.getComponent<Rigidbody>()->setVelocity({kSpeed, 0, 0});
    frames(2, kStep);

    std::vector<float> drawn, stepped;
    for (int k = 0; k < 60; ++k) {
        frames(1, k144Hz);
        drawn.push_back(drawnPose(*engine, o.transform()).position.x);
        stepped.push_back(o.transform().position().x);
        // A child is drawn with its body.
        EXPECT_NEAR(drawnPose(*engine, child.transform()).position.x, drawn.back(), 1e-4f);
        EXPECT_NEAR(drawnPose(*engine, child.transform()).position.y, 1, 1e-4f);
    }
    int still = 0;
    for (std::size_t k = 1; k < drawn.size(); ++k) {
        SCOPED_TRACE(k);
        // Drawn: the same step forward every frame, what 1/144 s at 10 m/s covers.
        EXPECT_NEAR(drawn[k] - drawn[k - 1], kSpeed / 144, 2e-3f);
        // What game code reads moves by whole physics steps: two frames in three stand still.
        const float moved = stepped[k] - stepped[k - 1];
        still += moved == 0;
        EXPECT_TRUE(moved == 0 || std::abs(moved - kSpeed * kStep) < 1e-3f) << moved;
    }
    EXPECT_GT(still, 30);
    // And it is the true state: whole steps from where the body started.
    const float steps = stepped.back() / (kSpeed * kStep);
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
}

TEST_F(DrawnPosesTest, ABodyMovedByCodeOrAtRestIsDrawnWhereItIs) {
    world->setGravity({0, 0, 0});
    GameObject& resting = ball("Resting", {5, 0, 0});
    GameObject& moving = ball("Moving", {0, 0, 0});
    frames(1, kStep);
    moving.getComponent<Rigidbody>()->setVelocity({kSpeed, 0, 0});
    frames(3, kStep);
    frames(1, k144Hz);
    EXPECT_LT(drawnPose(*engine, moving.transform()).position.x, moving.transform().position().x);
    EXPECT_EQ(drawnPose(*engine, resting.transform()).position, resting.transform().position());
    // Teleported after the step (a reset, the lift): drawn at once where code put it.
    moving.transform().setPosition({0, 3, 0});
    EXPECT_EQ(drawnPose(*engine, moving.transform()).position, Vec3(0, 3, 0));
}

}  // namespace
}  // namespace engine::test
