#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace engine::test {
namespace {

class TriggerTest : public PhysicsFixture {
  protected:
    TriggerTest() {
        world->setGravity({0, 0, 0});
        GameObject& g = box("Gate", {0, 0, 0}, {4, 4, 0.2f});
        g.getComponent<BoxCollider>()->isTrigger = true;
        gate = &g.addComponent<EntryRecorder>();
        GameObject& b = ball("Ball", {0, 0, -1.5f});
        ballRecorder = &b.addComponent<EntryRecorder>();
        body = b.getComponent<Rigidbody>();
        ballObject = &b;
    }
    EntryRecorder* gate = nullptr;
    EntryRecorder* ballRecorder = nullptr;
    Rigidbody* body = nullptr;
    GameObject* ballObject = nullptr;
};

TEST_F(TriggerTest, EntryOncePerEntryToBothSidesAndAgainAfterLeaving) {
    run(kStep);
    body->setVelocity({0, 0, 4});
    run(0.5f);  // inside the gate for several steps
    ASSERT_EQ(gate->triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballRecorder->triggers, std::vector<std::string>{"Gate"});
    run(1);  // through and out
    EXPECT_EQ(gate->triggers.size(), 1u);
    // Back through: a new entry.
    body->setVelocity({0, 0, -4});
    run(1.5f);
    EXPECT_EQ(gate->triggers, (std::vector<std::string>{"Ball", "Ball"}));
    EXPECT_EQ(ballRecorder->triggers, (std::vector<std::string>{"Gate", "Gate"}));
    // A trigger pushes nothing.
    EXPECT_NEAR(body->velocity().z, -4, 1e-4f);
}

TEST_F(TriggerTest, HiddenTriggerTakesNoPartAndShowingItInsideIsANewEntry) {
    gate->gameObject().setActive(false);
    run(kStep);
    body->setVelocity({0, 0, 2});
    run(0.74f);  // the ball sits in the hidden gate
    body->setVelocity({0, 0, 0});
    run(0.2f);
    EXPECT_TRUE(ballRecorder->triggers.empty());
    gate->gameObject().setActive(true);
    run(0.1f);
    EXPECT_EQ(ballRecorder->triggers, std::vector<std::string>{"Gate"});
    EXPECT_EQ(gate->triggers, std::vector<std::string>{"Ball"});
}

TEST_F(TriggerTest, StaticTriggerMovedByCodeOntoABodyIsEntered) {
    run(kStep);
    gate->gameObject().transform().setPosition({0, 0, -1.5f});
    run(0.1f);
    EXPECT_EQ(ballRecorder->triggers, std::vector<std::string>{"Gate"});
}

TEST_F(TriggerTest, EntriesOfOneStepArriveInCreationOrder) {
    GameObject& second = box("Second", {0, 0, 0.5f}, {4, 4, 1.4f});
    second.getComponent<BoxCollider>()->isTrigger = true;
    run(kStep);
    // One step puts the ball into both volumes.
    ballObject->transform().setPosition({0, 0, 0.3f});
    run(kStep);
    EXPECT_EQ(ballRecorder->triggers, (std::vector<std::string>{"Gate", "Second"}));
}

TEST_F(TriggerTest, KinematicBodyMovedByCodeEntersAStaticTriggerOnce) {
    // As traffic drives: its object moved by code a little every frame, frames of 1/60 s
    // against physics steps of 0.02 s.
    GameObject& mover = box("Mover", {3, 0, -3}, {1, 1, 1}, 1);
    mover.getComponent<Rigidbody>()->isKinematic = true;
    auto& entries = mover.addComponent<EntryRecorder>();
    mover.transform().setPosition({0, 0, -3});
    for (int f = 0; f < 120; ++f) {
        mover.transform().translate({0, 0, 6.0f / 60});
        engine->frame(1.0 / 60);
    }
    EXPECT_EQ(entries.triggers, std::vector<std::string>{"Gate"});
    EXPECT_EQ(std::count(gate->triggers.begin(), gate->triggers.end(), "Mover"), 1);
}

// A trigger carried on a child of a moving body (a marker riding on a car) enters the volumes
// the body drives through, and the entry reaches the child's own components, once.
TEST_F(TriggerTest, TriggerOnAChildOfAMovingBodyEntersVolumes) {
    GameObject& marker = engine->scene().createObject("Marker");
    marker.setParent(ballObject);
    marker.transform().setLocalPosition({0, 1.2f, 0});
    auto& sphere = marker.addComponent<SphereCollider>();
    sphere.radius = 0.2f;
    sphere.isTrigger = true;
    auto& markerRecorder = marker.addComponent<EntryRecorder>();
    run(kStep);
    body->setVelocity({0, 0, 4});
    run(1.5f);
    EXPECT_EQ(markerRecorder.triggers, std::vector<std::string>{"Gate"});
    EXPECT_EQ(ballRecorder->triggers, std::vector<std::string>{"Gate"});
    EXPECT_EQ(gate->triggers, (std::vector<std::string>{"Ball", "Marker"}));
}

}  // namespace
}  // namespace engine::test
