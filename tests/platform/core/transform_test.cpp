/*
 * Checks how a transform turns local poses into world poses and back, on objects created in a live
 * scene. The tests write a pose through one setter and read it through other accessors, so setters
 * and getters that disagree fail as surely as wrong arithmetic. The expected numbers also pin the
 * conventions: an unrotated object faces +Z with +Y up, and angles are in degrees.
 */
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace engine::test {
namespace {

// The tolerance bounds each axis separately, not the distance between the points.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Transforms : CoreFixture {
    GameObject& make(const char* name, GameObject* parent = nullptr) {
        return engine->scene().createObject(name, parent);
    }
};

TEST_F(Transforms, WorldPoseComposesThroughParents) {
    GameObject& parent = make("Parent");
    GameObject& child = make("Child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});  // forward turns to +X
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});

    // The offset (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then added to
    // the parent's (10, 0, 0).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    // The way back: the world offset (0, 5, 0) lies on the yaw axis, so only the scale of 2
    // changes it, to 2.5.
    child.transform().setPosition({10, 5, 0});
    expectNear(child.transform().localPosition(), {0, 2.5f, 0});
    expectNear(child.transform().position(), {10, 5, 0});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPose) {
    GameObject& a = make("A");
    GameObject& b = make("B");
    a.transform().setPosition({1, 2, 3});
    b.transform().setPosition({-4, 0, 0});
    b.transform().setEulerAngles({0, 45, 0});
    // B is both moved and turned, so keeping A's local numbers instead of its world pose would
    // shift A.
    a.setParent(&b);
    expectNear(a.transform().position(), {1, 2, 3});
    EXPECT_EQ(b.child(0), &a);
    EXPECT_EQ(engine->scene().find("B/A"), &a);
    a.setParent(nullptr);
    EXPECT_EQ(engine->scene().find("A"), &a);
    expectNear(a.transform().position(), {1, 2, 3});
}

TEST_F(Transforms, DirectionsAndEulerAngles) {
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 forward;
        Vec3 up;
    };
    const Case cases[] = {
        {"yaw turns forward towards +X", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {"pitch tilts forward downwards", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"roll leaves forward alone", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {"yaw after pitch", {30, 180, 0}, {0, -0.5f, -0.866025f}, {0, 0.866025f, -0.5f}},
    };
    GameObject& o = make("O");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o.transform().setEulerAngles(c.euler);
        expectNear(o.transform().forward(), c.forward);
        expectNear(o.transform().up(), c.up);
        // At a pitch of 90 yaw and roll share an axis and many triples give one rotation; the one
        // that was set must still come back.
        expectNear(o.transform().eulerAngles(), c.euler, 1e-3f);
    }
}

TEST_F(Transforms, LookAtRotateAroundAndTranslate) {
    GameObject& o = make("O");
    o.transform().setPosition({0, 0, 0});
    o.transform().lookAt(Vec3{0, 0, -5});
    expectNear(o.transform().forward(), {0, 0, -1});
    expectNear(o.transform().up(), {0, 1, 0});

    o.transform().lookAt(Vec3{3, 4, 0});
    expectNear(o.transform().forward(), {0.6f, 0.8f, 0});

    o.transform().setPosition({5, 0, 0});
    o.transform().setRotation(Quat(1, 0, 0, 0));
    // A quarter turn about +Y carries +X to -Z, so (5, 0, 0) lands on (0, 0, -5), and the object's
    // own forward turns with it.
    o.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectNear(o.transform().position(), {0, 0, -5});
    expectNear(o.transform().forward(), {1, 0, 0});

    o.transform().translate({0, 0, 2});  // along its own forward (+X now)
    expectNear(o.transform().position(), {2, 0, -5});
    o.transform().translate({0, 0, 2}, Space::World);
    expectNear(o.transform().position(), {2, 0, -3});
}

}  // namespace
}  // namespace engine::test
