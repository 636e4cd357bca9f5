/*
 * Drives a vehicle along its waypoints, one physics step at a time. Each step copies the world
 * pose, casts the look-ahead rays to settle between speeding up and slowing down, runs the chosen
 * movement on the copy, writes back what changed and then fetches the waypoint for the next step.
 * functionState carries the choice from step to step and is also set by the trigger callback,
 * which advances the route index. The rays must come first, because both movement methods depend
 * on the state they leave.
 */
#include "game/traffic/way_points_driver.h"

#include <algorithm>
#include <string>

#include "platform/debug/debug_lines.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace game {

namespace {

// The three look-ahead rays start this far to either side along the world x axis (not the
// vehicle's own right axis), this high above the vehicle's origin, and reach this far.
constexpr float kRaySide = 0.6f;
constexpr float kRayHeight = 0.5f;
constexpr float kRayLength = 8;
constexpr Color kHitLine{1, 0, 0, 1};

// Along the vehicle's own forward axis.
void move(auto& pose, float distance) {
    // Leaves `moved` false, so a stopped vehicle's transform is not written.
    if (distance == 0) return;
    pose.position += pose.rotation * Vec3{0, 0, distance};
    pose.moved = true;
}

}  // namespace

void WayPointsDriver::describe(ComponentTable<WayPointsDriver>& t) {
    t.field("accel", &WayPointsDriver::accel);
    t.field("inertia", &WayPointsDriver::inertia);
    t.field("speedLimit", &WayPointsDriver::speedLimit);
    t.field("minSpeed", &WayPointsDriver::minSpeed);
    t.field("rotationDamping", &WayPointsDriver::rotationDamping);
    t.field("smoothRotation", &WayPointsDriver::smoothRotation);
    t.field("targetPoints", &WayPointsDriver::targetPoints);
    t.field("waypoints", &WayPointsDriver::waypoints);
    t.operation("loadTargets", &WayPointsDriver::loadTargets);
}

void WayPointsDriver::onStart() {
    functionState = 0;
    // Climbs from the vehicle through its parents to the first Rigidbody, so a body on an
    // enclosing object counts as its own.
    for (GameObject* o = &gameObject(); o && !ownBody; o = o->parent())
        ownBody = o->getComponent<Rigidbody>();
    if (!ownBody) {
        log().write("WayPointsDriver on " + gameObject().path() +
                    ": no Rigidbody on the vehicle; \"signal\" volumes will not notice it");
    }
}

void WayPointsDriver::onPhysicsStep() {
    if (waypoints.empty()) {
        // Nothing to drive along: the vehicle stands where the content put it.
        if (!reportedNoRoute) {
            log().write("WayPointsDriver on " + gameObject().path() +
                        ": no waypoints; it stands still");
            reportedNoRoute = true;
        }
        return;
    }
    Transform& t = transform();
    Pose pose{t.position(), t.rotation()};
    rayStep(pose);
    if (functionState == 0) Accell(pose);
    if (functionState == 1) Slow(pose);
    // A turn writes both parts, because the move follows it in the same copy. A move alone leaves
    // the rotation untouched, and a standing vehicle that does not turn writes nothing.
    if (pose.turned) {
        t.setPositionAndRotation(pose.position, pose.rotation);
    } else if (pose.moved) {
        t.setPosition(pose.position);
    }
    // The route may have been shortened by code since the index last moved on.
    if (WPindexPointer < 0 || WPindexPointer >= static_cast<std::int32_t>(waypoints.size()))
        WPindexPointer = 0;
    // Fetched after the move, so a new index is steered at from the next step on.
    waypoint = waypoints[static_cast<std::size_t>(WPindexPointer)];
    if (!waypoint && !reportedEmptyWaypoint) {
        log().write("WayPointsDriver on " + gameObject().path() + ": waypoints[" +
                    std::to_string(WPindexPointer) + "] is empty; it drives on without turning");
        reportedEmptyWaypoint = true;
    }
}

void WayPointsDriver::rayStep(const Pose& pose) {
    auto* world = engine().service<PhysicsWorld>();
    const Vec3 fwd = pose.rotation * kForward;
    const Vec3 p = pose.position;
    const std::array<Vec3, 3> origins = {Vec3{p.x + kRaySide, p.y + kRayHeight, p.z},
                                         Vec3{p.x, p.y + kRayHeight, p.z},
                                         Vec3{p.x - kRaySide, p.y + kRayHeight, p.z}};
    // One query for the three rays; the vehicle's own collider is not an obstacle.
    const std::uint32_t got =
        world ? world->raycastParallel(origins, fwd, kRayLength, rayHits, ownBody.get()) : 0;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        // Bit i belongs to ray i. The array is reused, so an entry is read only when its bit is
        // set.
        if (!(got & (1u << i))) continue;
        drawDebugLine(engine(), origins[i], rayHits[i].point, kHitLine);
        keepHit(rayHits[i]);
        applyBrak(hit);
    }
    // Runs after the loop, so a clear third ray (bit 2) overrides a slow-down the other two have
    // just set. If that ray hits something untagged, the state stays as it was.
    if (!(got & (1u << 2))) functionState = 0;
}

void WayPointsDriver::keepHit(const RaycastHit& h) {
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    // Equal handles are left alone: a vehicle held up by the same obstacle frame after frame
    // does not touch their shared counters.
    if (hit.collider != h.collider) hit.collider = h.collider;
    if (hit.object != h.object) hit.object = h.object;
    if (hit.rigidbody != h.rigidbody) hit.rigidbody = h.rigidbody;
}

void WayPointsDriver::applyBrak(const RaycastHit& h) {
    GameObject* other = h.object.get();
    if (!other) return;
    if (other->compareTag("Hardle")) functionState = 1;
    if (other->compareTag("Truck")) functionState = 1;
}

void WayPointsDriver::Accell(Pose& pose) {
    const float dt = time().deltaTime;
    if (waypoint && smoothRotation) {
        const Vec3 towards = waypoint->position() - pose.position;
        // Standing on the waypoint gives no direction to turn to.
        if (glm::dot(towards, towards) > 1e-12f) {
            // The turn takes a share of the remaining angle: at a step of 0.02 s and a damping of
            // 6 that is 0.12. The clamp keeps a long step from turning past the target. Height is
            // part of the direction, so a higher waypoint also pitches the vehicle.
            const Quat target = lookRotation(towards, kWorldUp);
            pose.rotation =
                glm::slerp(pose.rotation, target, std::clamp(dt * rotationDamping, 0.0f, 1.0f));
            pose.turned = true;
        }
    }
    // Growth is per step, not scaled by dt: the default 0.8 adds 0.64, so from rest the limit of
    // 10 is reached on the 16th step.
    currentSpeed = currentSpeed + accel * accel;
    move(pose, dt * currentSpeed);
    if (currentSpeed >= speedLimit) currentSpeed = speedLimit;
}

void WayPointsDriver::Slow(Pose& pose) {
    const float dt = time().deltaTime;
    // Also per step: from 10 with the default factor 0.9, the speed is about 1.09 after 21 steps
    // and 0.98 after 22, which ends in the stop below.
    currentSpeed = currentSpeed * inertia;
    move(pose, dt * currentSpeed);
    if (currentSpeed <= minSpeed) {
        currentSpeed = 0;
        // Takes effect in the next step, whose rays run first: while the third ray still hits a
        // tagged obstacle, applyBrak sets 1 again before Accell can run, and the vehicle stays at
        // rest.
        functionState = 0;
    }
}

void WayPointsDriver::onTriggerEnter(GameObject& other) {
    if (!other.compareTag("signal")) return;
    functionState = 1;
    // Wraps at the end of the route: with three waypoints, 2 goes to 3 and so to 0. An empty route
    // gives 0 too.
    WPindexPointer = WPindexPointer + 1;
    if (WPindexPointer >= static_cast<std::int32_t>(waypoints.size())) WPindexPointer = 0;
}

// Needs targetPoints to be set. It fills existing entries and never resizes the list: with four
// waypoints and two children, the first two are replaced.
void WayPointsDriver::loadTargets() {
    GameObject& parent = *targetPoints;
    const std::size_t children = parent.childCount();
    for (std::size_t i = 0; i < waypoints.size() && i < children; ++i)
        waypoints[i] = &parent.child(i)->transform();
    if (children < waypoints.size()) {
        log().write("WayPointsDriver.loadTargets on " + gameObject().path() + ": " + parent.path() +
                    " has " + std::to_string(children) + " children for " +
                    std::to_string(waypoints.size()) + " waypoints; the rest keep their entries");
    }
}

}  // namespace game
