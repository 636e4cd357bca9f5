#include "game/traffic/crossing_gate.h"

#include <gtest/gtest.h>

#include "tests/game/traffic/traffic_world.h"

namespace game::test {
namespace {

class CrossingGateTest : public TrafficWorld {};

// The arm's cycle: down, rising, up, falling, and round again; a start phase shifts it.
TEST_F(CrossingGateTest, TheArmFollowsItsCycle) {
    CrossingGate gate;
    gate.closedSeconds = 4;
    gate.swingSeconds = 1;
    gate.openSeconds = 2;
    struct Case {
        double seconds;
        float opening;
    };
    const Case cases[] = {
        {0, 0},       // down from the start
        {3.9, 0},     // still down
        {4.5, 0.5},   // halfway up
        {5.5, 1},     // up
        {7.5, 0.5},   // halfway down again
        {8.2, 0},     // the second cycle starts down
        {12.5, 0.5},  // and rises as the first did
        {-3, 0},      // before the start counts as the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_NEAR(gate.openingAt(c.seconds), c.opening, 1e-4f);
    }
    gate.closedSeconds = gate.openSeconds = gate.swingSeconds = 0;
    EXPECT_EQ(gate.openingAt(3), 0) << "an empty cycle stays down";
}

// Traffic queues at the closed gate and drives on once it has lifted.
TEST_F(CrossingGateTest, TrafficWaitsWhileTheArmIsDownAndGoesOnWhenItLifts) {
    WayPointsDriver& car = vehicle({0, 0, 0});  // its rays look ahead half a unit up
    car.waypoints.push_back(Ref<Transform>(&point("Far", {0, 0, 500})));
    GameObject& post = engine->scene().createObject("Gate");
    post.transform().setPosition({0, 0, 30});
    GameObject& arm = obstacle("Hardle", {0, 0.5f, 30}, {6, 0.3f, 0.3f});
    arm.setParent(&post);
    auto& gate = post.addComponent<CrossingGate>();
    gate.arm = Ref<Transform>(&arm.transform());
    gate.closedSeconds = 8;
    gate.openSeconds = 20;
    gate.swingSeconds = 1;
    gate.liftHeight = 3;

    frames(int(7 / kFrame));
    const float waiting = car.transform().position().z;
    EXPECT_GT(waiting, 15) << "it drove up to the gate";
    EXPECT_LT(waiting, 30 - 0.3f) << "and stopped short of the arm";
    EXPECT_EQ(car.speed(), 0);
    frames(int(4 / kFrame));  // the arm is up a second after the eighth
    EXPECT_GT(car.transform().position().z, 31) << "through once the arm lifted";
    EXPECT_GT(car.speed(), 9);
}

}  // namespace
}  // namespace game::test
