// Following the route: "signal" volumes, the loop, routes given by a scene file or by
// targetPoints, and routes the content got wrong.

#include <string>
#include <vector>

#include "tests/game/traffic/traffic_world.h"

namespace game::test {
namespace {

using RouteTest = TrafficWorld;

// A square route of 40 with a "signal" volume on each corner, and a vehicle between the last
// corner and the first, as a scene file writes them.
const char* kSquareRoute = R"({"objects": [
  {"name": "Route", "children": [
    {"name": "A", "position": [0, 0, 40]},
    {"name": "B", "position": [40, 0, 40]},
    {"name": "C", "position": [40, 0, 0]},
    {"name": "D", "position": [0, 0, 0]}
  ]},
  {"name": "SignalA", "tag": "signal", "position": [0, 1, 40],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}]},
  {"name": "SignalB", "tag": "signal", "position": [40, 1, 40],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}]},
  {"name": "SignalC", "tag": "signal", "position": [40, 1, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}]},
  {"name": "SignalD", "tag": "signal", "position": [0, 1, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}]},
  {"name": "Car", "tag": "Truck", "position": [0, 0, 8], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]},
    {"type": "WayPointsDriver", "waypoints": ["Route/A", "Route/B", "Route/C", "Route/D"]}
  ]}
]})";

TEST_F(RouteTest, SignalVolumesMoveTheVehicleRoundTheLoopWithoutSlowingIt) {
    loadText(kSquareRoute);
    GameObject& carObject = *engine->scene().find("Car");
    auto& car = *carObject.getComponent<WayPointsDriver>();
    const char* corners[] = {"Route/A", "Route/B", "Route/C", "Route/D"};

    // Every change of the index, with where the vehicle was and what it steers at next.
    struct Change {
        int index;
        Vec3 at;
        Transform* steering;
    };
    std::vector<Change> changes;
    float slowest = 10;
    int last = car.waypointIndex();
    for (int f = 0; f < 25 * 60 && changes.size() < 5; ++f) {
        frames(1);
        if (f >= 16) slowest = std::min(slowest, car.speed());
        if (car.waypointIndex() != last) {
            last = car.waypointIndex();
            const Vec3 at = carObject.transform().position();
            // The entry comes at the end of a physics step, after that step's drive: the next
            // step's drive is the first to steer at the new waypoint.
            frames(1);
            changes.push_back({last, at, car.steeringTarget()});
        }
    }
    ASSERT_EQ(changes.size(), 5u);
    const int expected[] = {1, 2, 3, 0, 1};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].index, expected[i]);
        // Each change happens on the corner just reached...
        Vec3 corner =
            engine->scene().find(corners[(changes[i].index + 3) % 4])->transform().position();
        EXPECT_LT(glm::distance(changes[i].at, corner), 6.0f);
        // ...and from then on the vehicle steers at the next one (after the last, the first).
        EXPECT_EQ(changes[i].steering,
                  &engine->scene().find(corners[changes[i].index])->transform());
    }
    // The third ray is clear all the way, so a signal's slow-down is undone by the next step's
    // ray step before it slows anything.
    EXPECT_EQ(slowest, 10);
    EXPECT_EQ(car.state(), 0);
}

TEST_F(RouteTest, SignalEntrySlowsOnlyWhenTheThirdRayIsBlocked) {
    struct Case {
        const char* name;
        bool wall;  // an untagged wall in the third ray's path beyond the volume
        float speedFactor;
    };
    const Case cases[] = {
        // The ray step after the entry finds the third ray clear: state 0 again, full speed.
        {"third ray clear", false, 1.0f},
        // An untagged hit leaves the entry's state 1 standing: the vehicle slows in that step.
        {"third ray on an untagged wall", true, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WayPointsDriver& car = vehicle({0, 0, 0});
        car.smoothRotation = false;
        car.waypoints = {&point("First", {0, 0, 100}), &point("Second", {0, 0, 200})};
        GameObject& gate = signal({0, 1, 6});
        GameObject* wall =
            c.wall ? &obstacle("Untagged", {-0.6f, 0.5f, 11}, {0.4f, 1, 1}) : nullptr;
        float before = 0;
        for (int f = 0; f < 200 && car.waypointIndex() == 0; ++f) {
            before = car.speed();
            frames(1);
        }
        ASSERT_EQ(car.waypointIndex(), 1);
        // The entry comes at the end of a physics step, after that step's drive (which left
        // the speed at `before`, at the limit); the next step's drive is the one that reacts.
        frames(1);
        EXPECT_EQ(car.steeringTarget(), car.waypoints[1].get());
        EXPECT_NEAR(car.speed(), before * c.speedFactor, 1e-4f);
        EXPECT_EQ(car.state(), c.wall ? 1 : 0);
        engine->scene().destroy(car.gameObject());
        engine->scene().destroy(gate);
        if (wall) engine->scene().destroy(*wall);
        frames(1);
    }
}

TEST_F(RouteTest, RoutesTheContentGotWrongLeaveTheVehicleStandingOrDrivingStraight) {
    struct Case {
        const char* name;
        const char* waypoints;  // the field as the scene file writes it ("" leaves it out)
        bool destroyFirstWaypoint;
        const char* line;  // logged once
        bool moves;
        bool body = true;  // a kinematic Rigidbody on the vehicle
    };
    const Case cases[] = {
        // Nothing to drive along: the vehicle stays where it was put.
        {"no waypoints", R"("waypoints": [])", false,
         "WayPointsDriver on Car: no waypoints; it stands still", false},
        {"field left out", "", false, "WayPointsDriver on Car: no waypoints; it stands still",
         false},
        // A route with a hole drives on straight ahead when it gets to it.
        {"an empty entry", R"("waypoints": [null])", false,
         "WayPointsDriver on Car: waypoints[0] is empty; it drives on without turning", true},
        {"a waypoint destroyed on the way", R"("waypoints": ["Target"])", true,
         "WayPointsDriver on Car: waypoints[0] is empty; it drives on without turning", true},
        // Without a body of its own its collider is static: it drives, but no volume sees it.
        {"no Rigidbody", R"("waypoints": ["Target"])", false,
         "WayPointsDriver on Car: no Rigidbody on the vehicle; \"signal\" volumes will not notice "
         "it",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string field = *c.waypoints ? std::string(", ") + c.waypoints : std::string();
        std::string body =
            c.body ? R"({"type": "Rigidbody", "isKinematic": true, "useGravity": false},)" : "";
        // A "signal" volume over the start: its entry moves the index on, and round to 0, on a
        // route of one or none too.
        loadText(R"({"objects": [
          {"name": "Target", "position": [30, 0, 30]},
          {"name": "Gate", "tag": "signal", "position": [0, 1, 0],
           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6]}]},
          {"name": "Car", "tag": "Truck", "components": [)" +
                 body + R"(
            {"type": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]},
            {"type": "WayPointsDriver")" +
                 field + R"(}]}]})");
        frames(2);
        if (c.destroyFirstWaypoint) engine->scene().destroy(*engine->scene().find("Target"));
        frames(60);
        EXPECT_EQ(logsWith(c.line), 1);
        Vec3 p = engine->scene().find("Car")->transform().position();
        EXPECT_EQ(glm::length(p) > 1, c.moves);
        EXPECT_EQ(engine->scene().find("Car")->getComponent<WayPointsDriver>()->waypointIndex(), 0);
        log.clearCaptured();
    }
}

TEST_F(RouteTest, LoadTargetsFillsTheExistingEntriesFromTheChildrenInOrder) {
    struct Case {
        const char* name;
        int children;
        int entries;
        const char* line;  // logged, or null
    };
    const Case cases[] = {
        {"as many children as entries", 3, 3, nullptr},
        // The route keeps its length: extra children are not taken.
        {"more children", 4, 2, nullptr},
        // Too few children: the entries past them keep what they had, and a line says so.
        {"fewer children", 2, 3,
         "WayPointsDriver.loadTargets on Car: Points has 2 children for 3 waypoints; the rest keep "
         "their entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& points = engine->scene().createObject("Points");
        for (int i = 0; i < c.children; ++i) {
            // Appended: GCC 12 takes a literal plus a temporary for an overlapping copy.
            std::string name = "P";
            name += std::to_string(i);
            engine->scene().createObject(name, &points);
        }
        Transform& old = point("Old", {0, 0, 9});
        GameObject& carObject = engine->scene().createObject("Car");
        auto& car = carObject.addComponent<WayPointsDriver>();
        car.targetPoints = &points;
        car.waypoints.assign(std::size_t(c.entries), Ref<Transform>(&old));
        ASSERT_TRUE(engine->callOperation(car, "loadTargets", {}));
        ASSERT_EQ(int(car.waypoints.size()), c.entries);
        for (int i = 0; i < c.entries; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(car.waypoints[std::size_t(i)].get(),
                      i < c.children ? &points.child(std::size_t(i))->transform() : &old);
        }
        EXPECT_EQ(logsWith("loadTargets"), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_EQ(logsWith(c.line), 1);
        }
        log.clearCaptured();
        engine->destroyScene();
        frames(1);
    }
}

TEST_F(RouteTest, LoadTargetsWithoutTargetPointsEndsOnTheEmptyReference) {
    auto& car = engine->scene().createObject("Car").addComponent<WayPointsDriver>();
    registry.stampNames(car);  // as a scene load names the handles after their fields
    car.waypoints.resize(2);
    expectedFaults = 1;
    ASSERT_TRUE(engine->callOperation(car, "loadTargets", {}));
    EXPECT_EQ(logsWith("WayPointsDriver.loadTargets on Car: "), 1);
    EXPECT_EQ(logsWith("targetPoints"), 1);
    EXPECT_EQ(car.waypoints.size(), 2u);
}

}  // namespace
}  // namespace game::test
