#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"
#include "platform/physics/raycast_hit.h"

namespace engine {
class Rigidbody;
}

namespace game {

using namespace engine;

// A computer-driven vehicle that moves its own object (no rigid-body physics drives it): every
// physics step (so that traffic drives the same at every frame rate) it looks ahead with three
// rays, speeds up or slows down, moves straight along its
// forward axis and, while speeding up, turns towards the current waypoint. An obstacle tagged
// "Hardle" or "Truck" makes it slow down until the ray offset towards world -x is clear again;
// a trigger volume tagged "signal" moves it on to the next waypoint of its looping route.
// The object needs a kinematic Rigidbody with a collider, so that rays, the player's car and
// the "signal" volumes see it.
class WayPointsDriver : public Component {
  public:
    static void describe(ComponentTable<WayPointsDriver>& t);

    float accel = 0.8f;            // the speed grows by accel squared on every accelerating step
    float inertia = 0.9f;          // factor on the speed on every slowing step
    float speedLimit = 10;         // units per second
    float minSpeed = 1;            // units per second; slowing to it or below ends in a stop
    float rotationDamping = 6;     // per second of game time: share of the turn done each second
    bool smoothRotation = true;    // false: the vehicle never turns
    Ref<GameObject> targetPoints;  // parent whose children are the route, for loadTargets
    std::vector<Ref<Transform>> waypoints;  // the route, in driving order; it loops

    // waypoints[i] = the i-th child of targetPoints, for every entry waypoints already has.
    void loadTargets();

    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerEnter(GameObject& other) override;

    // For tests and tools.
    float speed() const { return currentSpeed; }
    std::int32_t state() const { return functionState; }
    std::int32_t waypointIndex() const { return WPindexPointer; }
    Transform* steeringTarget() const { return waypoint.get(); }
    const RaycastHit& lastHit() const { return hit; }

  private:
    // The vehicle's world pose, read once per step and written back once if it changed.
    struct Pose {
        Vec3 position;
        Quat rotation;
        bool moved = false;
        bool turned = false;
    };
    void rayStep(const Pose& pose);
    void applyBrak(const RaycastHit& h);
    void Accell(Pose& pose);
    void Slow(Pose& pose);
    void keepHit(const RaycastHit& h);

    float currentSpeed = 0;          // units per second
    std::int32_t functionState = 0;  // 0 accelerate, 1 slow down
    Ref<Transform> waypoint;         // steered at; set after the first step's move
    std::int32_t WPindexPointer = 0;
    RaycastHit hit;  // the latest ray that hit, whichever of the three

    Ref<Rigidbody> ownBody;             // the vehicle's own body, which its rays pass through
    std::array<RaycastHit, 3> rayHits;  // this step's three rays, reused
    bool reportedNoRoute = false;
    bool reportedEmptyWaypoint = false;
};

}  // namespace game
