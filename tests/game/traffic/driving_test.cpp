// Speeding up, slowing down and what the three look-ahead rays react to.

#include <cmath>
#include <vector>

#include "tests/game/traffic/traffic_world.h"

namespace game::test {
namespace {

using DrivingTest = TrafficWorld;

TEST_F(DrivingTest, SpeedGrowsPerStepFromStandstillAndIsClampedAfterTheMove) {
    WayPointsDriver& car = vehicle({0, 0, 0});
    car.waypoints = {&point("Ahead", {0, 0, 500})};
    Transform& t = car.transform();
    std::vector<float> speeds, moved;
    for (int k = 1; k <= 20; ++k) {
        float z = t.position().z;
        frames(1);
        speeds.push_back(car.speed());
        moved.push_back(float((t.position().z - z) / kFrame));
        EXPECT_EQ(car.state(), 0);
    }
    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE(k);
        // 0.64 per physics step (here one a frame), held at 10 from the 16th step on.
        EXPECT_NEAR(speeds[k - 1], std::min(0.64f * float(k), 10.0f), 1e-4f);
        // The clamp comes after the move: the 16th step moves at 10.24, and every step at
        // the limit adds 0.64 again before it moves.
        EXPECT_NEAR(moved[k - 1], k <= 16 ? 0.64f * float(k) : 10.64f, 2e-3f);
    }
    EXPECT_NEAR(t.position().x, 0, 1e-5f);
}

TEST_F(DrivingTest, TruckInTheThirdRaySlowsTheVehicleToAStopAndHoldsItUntilItLeaves) {
    WayPointsDriver& car = vehicle({0, 0, 0});
    car.waypoints = {&point("Ahead", {0, 0, 500})};
    frames(16);
    ASSERT_NEAR(car.speed(), 10, 1e-4f);
    // Narrow enough that only the ray at x - 0.6 meets it.
    Transform& t = car.transform();
    GameObject& truck = obstacle("Truck", {-0.6f, 0.5f, t.position().z + 7}, {0.4f, 1, 1});

    std::vector<float> speeds;
    std::vector<int> states;
    for (int k = 0; k < 22; ++k) {
        frames(1);
        speeds.push_back(car.speed());
        states.push_back(car.state());
    }
    for (int k = 1; k <= 21; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(speeds[k - 1], 10 * std::pow(0.9f, float(k)), 1e-3f);
        EXPECT_EQ(states[k - 1], 1);
    }
    // 10 × 0.9^22 ≈ 0.98 is below minSpeed 1: a stop, and the state goes back to 0.
    EXPECT_EQ(speeds[21], 0);
    EXPECT_EQ(states[21], 0);

    // Each frame the ray sets the state to 1 and the slow step, finding no speed, sets it back.
    const Vec3 stopped = t.position();
    frames(60);
    EXPECT_EQ(car.speed(), 0);
    EXPECT_EQ(car.state(), 0);
    EXPECT_EQ(t.position(), stopped);
    EXPECT_EQ(car.lastHit().object.get(), &truck);
    // The frame's hit is drawn in red from the third ray's origin to the truck's face.
    ASSERT_EQ(lines->lines().size(), 1u);
    const auto& line = lines->lines().front();
    EXPECT_EQ(line.color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(glm::distance(line.from, stopped + Vec3(-0.6f, 0.5f, 0)), 0, 1e-4f);
    EXPECT_NEAR(line.to.z, truck.transform().position().z - 0.5f, 1e-3f);

    // The truck moves off the ray: the vehicle drives on from standstill.
    truck.transform().setPosition({-20, 0.5f, stopped.z + 7});
    world->syncTransforms();
    frames(1);
    EXPECT_NEAR(car.speed(), 0.64f, 1e-4f);
    EXPECT_GT(t.position().z, stopped.z);
}

TEST_F(DrivingTest, OnlyHardleAndTruckHitsBrakeAndOnlyAClearThirdRayLetsGo) {
    struct Obstacle {
        const char* tag;
        float x;      // world x of its centre; rays at +0.6, 0 and -0.6
        float ahead;  // centre, units ahead of the vehicle
        float width;
        bool trigger = false;
    };
    struct Case {
        const char* name;
        std::vector<Obstacle> obstacles;
        int hits;   // red lines drawn in the frame
        int state;  // after the frame
    };
    const Case cases[] = {
        // The ray offset towards world -x meets a truck: slow down.
        {"truck in the third ray", {{"Truck", -0.6f, 7, 0.4f}}, 1, 1},
        {"hardle in the third ray", {{"Hardle", -0.6f, 7, 0.4f}}, 1, 1},
        // The first ray's hit sets 1, the clear third ray sets 0 again in the same step.
        {"hardle in the first ray only", {{"Hardle", 0.6f, 7, 0.4f}}, 1, 0},
        {"truck in the middle ray only", {{"Truck", 0, 7, 0.4f}}, 1, 0},
        {"truck across all three", {{"Truck", 0, 7, 3}}, 3, 1},
        // Other tags change nothing: the vehicle goes on accelerating into them...
        {"untagged wall across all three", {{"Untagged", 0, 7, 3}}, 3, 0},
        // ...and a third-ray hit on one keeps a slowing that another ray started.
        {"hardle in the first ray, wall in the third",
         {{"Hardle", 0.6f, 7, 0.4f}, {"Untagged", -0.6f, 5, 0.4f}},
         2,
         1},
        // The rays reach 8 units: a near face 8.5 ahead is out of reach.
        {"truck 9 ahead", {{"Truck", 0, 9, 3}}, 0, 0},
        // Rays pass through trigger volumes, whatever their tag.
        {"truck-tagged trigger volume", {{"Truck", 0, 7, 3, true}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WayPointsDriver& car = vehicle({0, 0, 0});
        car.waypoints = {&point("Ahead", {0, 0, 500})};
        frames(5);
        ASSERT_NEAR(car.speed(), 3.2f, 1e-4f);
        const float z = car.transform().position().z;
        std::vector<GameObject*> placed;
        for (const Obstacle& o : c.obstacles) {
            GameObject& g = obstacle(o.tag, {o.x, 0.5f, z + o.ahead}, {o.width, 1, 1});
            g.getComponent<BoxCollider>()->isTrigger = o.trigger;
            placed.push_back(&g);
        }
        frames(1);
        EXPECT_EQ(car.state(), c.state);
        EXPECT_NEAR(car.speed(), c.state == 1 ? 3.2f * 0.9f : 3.2f + 0.64f, 1e-4f);
        EXPECT_EQ(int(lines->lines().size()), c.hits);
        for (GameObject* g : placed) engine->scene().destroy(*g);
        engine->scene().destroy(car.gameObject());
        frames(1);
    }
}

TEST_F(DrivingTest, ItsOwnColliderIsNoObstacleButTheSameBoxOnAnotherVehicleIs) {
    // Heading along world +x, the three origins lie along the vehicle's length: with a body
    // 0.8 long the third origin (x - 0.6) is behind it, and that ray runs through its own box.
    const Vec3 shortBox{1, 1.5f, 0.8f};
    WayPointsDriver& car = vehicle({0, 0, 0}, 90, shortBox);
    car.waypoints = {&point("East", {500, 0, 0})};
    frames(20);
    EXPECT_NEAR(car.speed(), 10, 1e-4f);
    EXPECT_EQ(car.state(), 0);
    EXPECT_EQ(lines->lines().size(), 0u);

    // Another vehicle just behind it, heading the same way, sees that box with all three rays.
    const float x = car.transform().position().x;
    WayPointsDriver& follower = vehicle({x - 4, 0, 0}, 90, shortBox);
    follower.waypoints = {&point("East2", {500, 0, 0})};
    frames(1);
    // From standstill the slow step stops it at once: it does not move off.
    EXPECT_EQ(follower.speed(), 0);
    EXPECT_EQ(lines->lines().size(), 3u);
    EXPECT_EQ(follower.lastHit().object.get(), &car.gameObject());
}

// The vehicle drives once per physics step, so frames of any length give the same drive: a
// bend towards a waypoint, a truck to slow for and a signal volume, over the same game time.
TEST_F(DrivingTest, TheSameDriveAtEveryFrameRate) {
    struct Case {
        const char* name;
        double frame;  // seconds
    };
    const Case cases[] = {{"one step a frame", 0.02},
                          {"30 fps", 1.0 / 30},
                          {"60 fps", 1.0 / 60},
                          {"144 fps", 1.0 / 144},
                          {"a long frame", 0.25}};
    Vec3 reference{0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WayPointsDriver& car = vehicle({0, 0, 0});
        car.waypoints = {&point("Bend", {30, 0, 60}), &point("Back", {0, 0, 0})};
        GameObject& truck = obstacle("Truck", {40, 0.5f, 90}, {2, 1, 2});
        GameObject& gate = signal({28, 1, 58});
        const int frameCount = int(std::lround(6.0 / c.frame));
        for (int f = 0; f < frameCount; ++f) frames(1, c.frame);
        const Vec3 at = car.transform().position();
        if (c.frame == cases[0].frame) reference = at;
        EXPECT_LT(glm::distance(at, reference), 1e-3f) << at.x << " " << at.z;
        EXPECT_GT(glm::distance(at, Vec3(0, 0, 0)), 30.0f) << "it drives";
        engine->scene().destroy(car.gameObject());
        engine->scene().destroy(truck);
        engine->scene().destroy(gate);
        frames(1);
    }
}

}  // namespace
}  // namespace game::test
