#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, ForceModesChangeVelocityByMassOrNot) {
    struct Case {
        const char* name;
        ForceMode mode;
        float mass;
        float push;
        float expectedDeltaV;
    };
    const Case cases[] = {
        // Acceleration ignores mass: a light and a heavy body gain the same 10 m/s² × one step.
        {"acceleration, light", ForceMode::Acceleration, 1, 10, 0.2f},
        {"acceleration, heavy", ForceMode::Acceleration, 1000, 10, 0.2f},
        // Force acts over the step too, but divided by the mass.
        {"force, light", ForceMode::Force, 1, 10, 0.2f},
        {"force, heavy", ForceMode::Force, 1000, 10, 0.0002f},
        // Impulse and velocity change act at once, with and without the mass.
        {"impulse, heavy", ForceMode::Impulse, 1000, 10, 0.01f},
        {"velocity change, heavy", ForceMode::VelocityChange, 1000, 10, 10},
    };
    world->setGravity({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = ball(c.name, {0, 0, 0}, 0.5f, c.mass);
        run(kStep);
        auto* rb = o.getComponent<Rigidbody>();
        rb->addForce({0, 0, c.push}, c.mode);
        run(kStep);
        EXPECT_NEAR(rb->velocity().z, c.expectedDeltaV, c.expectedDeltaV * 1e-3f);
        // A force lasts one step only: the next step adds nothing more.
        run(kStep);
        EXPECT_NEAR(rb->velocity().z, c.expectedDeltaV, c.expectedDeltaV * 1e-3f);
        engine->scene().destroy(o);
        run(kStep);
    }
}

TEST_F(RigidbodyTest, KinematicBoxMadeNonKinematicFallsFromWhereItStands) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1}, 10);
    auto* rb = crate.getComponent<Rigidbody>();
    rb->isKinematic = true;
    run(1);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5);

    // Code lifts it while it is kinematic; then it is released.
    crate.transform().setPosition({2, 8, 0});
    run(kStep);
    rb->isKinematic = false;
    run(0.5f);
    float y = crate.transform().position().y;
    // Free fall from 8 for about half a second: about 8 - 1.2; never above where it stood.
    EXPECT_LT(y, 7.0f);
    EXPECT_GT(y, 6.0f);
    EXPECT_NEAR(crate.transform().position().x, 2, 1e-3f);
    run(3);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, CodeMovesReachTheBodyAndBodyMovesReachTheObject) {
    box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& b = ball("Ball", {0, 3, 0});
    run(2);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);

    // A teleport by code: the body is there at the next step and falls from there.
    b.transform().setPosition({10, 4, 0});
    run(kStep);
    EXPECT_NEAR(b.transform().position().x, 10, 1e-3f);
    EXPECT_GT(b.transform().position().y, 3.9f);
    run(2);
    EXPECT_NEAR(b.transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);

    // A spawned copy gets a body of its own at the copy's pose.
    GameObject& copy = engine->scene().spawn(b, {-10, 2, 0}, Quat(1, 0, 0, 0));
    run(2);
    EXPECT_NEAR(copy.transform().position().x, -10, 1e-3f);
    EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.transform().position().x, 10, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenRotationIsNotTurnedByAnOffCentrePush) {
    world->setGravity({0, 0, 0});
    GameObject& free = box("Free", {0, 0, 0}, {1, 1, 1}, 1);
    GameObject& frozen = box("Frozen", {5, 0, 0}, {1, 1, 1}, 1);
    frozen.getComponent<Rigidbody>()->freezeRotation = true;
    run(kStep);
    for (GameObject* o : {&free, &frozen}) {
        Vec3 corner = o->transform().position() + Vec3(0.5f, 0.5f, 0);
        o->getComponent<Rigidbody>()->addForceAtPosition({0, 0, 5}, corner, ForceMode::Impulse);
    }
    run(0.5f);
    EXPECT_GT(glm::length(free.getComponent<Rigidbody>()->angularVelocity()), 1.0f);
    EXPECT_FLOAT_EQ(glm::length(frozen.getComponent<Rigidbody>()->angularVelocity()), 0);
    EXPECT_NEAR(glm::dot(frozen.transform().rotation(), Quat(1, 0, 0, 0)), 1, 1e-5f);
    EXPECT_GT(frozen.transform().position().z, 2);
}

}  // namespace
}  // namespace engine::test
