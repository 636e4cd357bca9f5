#include "platform/vehicle/drive_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_garage.h"

namespace engine {

namespace {

constexpr const char* kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
// The direction Bullet's raycast vehicle pushes for a positive engine force, with our wheel axle
// along -x: +1 is the vehicle's +z.
constexpr float kEngineSign = 1;

// Wheel rays see every solid collider the vehicle's body can touch, except the body itself:
// what the body passes through (loose debris on its own layer) the wheels roll through too.
struct WheelRaycaster : btVehicleRaycaster {
    WheelRaycaster(btCollisionWorld& w, const PhysicsWorld& p, const btCollisionObject* self)
        : world(w), physics(p) {
        filter.exclude = self;
    }
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        // Read on every ray: the body's layer and the layer matrix may change between steps.
        if (const BodyRecord* own = recordOf(filter.exclude))
            filter.layerMask = physics.layersMeeting(own->layer);
        btVector3 point, normal;
        btScalar fraction = 1;
        int child = -1;
        const btCollisionObject* hit =
            closestRay(world, from, to, filter, point, normal, fraction, child);
        if (!hit) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(hit);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = point;
        result.m_hitNormalInWorld = normal.normalized();
        result.m_distFraction = fraction;
        return const_cast<btRigidBody*>(body);
    }
    btCollisionWorld& world;
    const PhysicsWorld& physics;
    QueryFilter filter{kAllLayers, false, nullptr};
};

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

// The share of the body's weight each wheel carries standing on flat ground, by the lever rule
// along the car and across it. The wheels are at the corners of a rectangle, in the frame of
// the centre of mass (x across, z along); the centre of mass may sit off the middle.
void staticLoadShares(const btVector3 (&wheels)[4], float (&shares)[4]) {
    float front = wheels[0].z(), rear = wheels[2].z();
    float left = wheels[0].x(), right = wheels[1].x();
    auto along = [](float self, float other) {
        // The share at `self`: the other end's distance from the centre of mass over the span.
        float span = self - other;
        return std::abs(span) > 1e-4f ? std::clamp(-other / span, 0.0f, 1.0f) : 0.5f;
    };
    for (int i = 0; i < 4; ++i) {
        bool isFront = i < 2, isLeft = i % 2 == 0;
        float axle = isFront ? along(front, rear) : along(rear, front);
        float side = isLeft ? along(left, right) : along(right, left);
        shares[i] = axle * side;
    }
}

}  // namespace

struct DriveState {
    VehicleHandling handling;
    VehicleBody body;
    bool haveProfile = false;
    bool failed = false;
    PhysicsWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    int watch = 0;
    float steerAngle = 0;  // degrees, current angle of the front wheels
    Ref<GameObject> wheels[4];
};

void DriveController::describe(ComponentTable<DriveController>& t) {
    t.field("profile", &DriveController::profile);
    t.field("driverControl", &DriveController::driverControl);
    t.operation("ResetUpright", &DriveController::ResetUpright);
}

DriveController::DriveController() : m_state(std::make_unique<DriveState>()) {}

DriveController::~DriveController() { dropVehicle(); }

void DriveController::setHandling(const VehicleHandling& handling, const VehicleBody& body) {
    if (Status s = validateHandling(
            handling, "DriveController on " +
                          (gameObject().scene() ? gameObject().path() : std::string("?")));
        !s) {
        if (gameObject().scene()) log().write(s.error());
        return;
    }
    dropVehicle();
    m_state->handling = handling;
    m_state->body = body;
    m_state->haveProfile = true;
    m_state->failed = false;
    if (auto* rb = getComponent<Rigidbody>()) {
        rb->mass = handling.mass;
        rb->centerOfMass = {0, handling.centerOfMassHeight, 0};
        rb->drag = 0;
        rb->angularDrag = 0.05f;
    }
}

const VehicleHandling& DriveController::handling() const { return m_state->handling; }
const VehicleBody& DriveController::body() const { return m_state->body; }

void DriveController::onCreate() {
    if (m_state->haveProfile || profile.empty()) return;
    const VehicleProfile* found = nullptr;
    Result<VehicleProfile> loaded = Result<VehicleProfile>::failure("");
    if (auto* garage = engine().service<VehicleGarage>()) found = garage->find(profile.name);
    if (!found) {
        loaded = loadVehicleProfile(engine().contentDir() + "/vehicles/" + profile.name + ".json");
        if (!loaded) {
            log().write("DriveController on " + gameObject().path() + ": " + loaded.error());
            m_state->failed = true;
            return;
        }
        found = &loaded.value();
    }
    setHandling(found->handling, found->body);
}

void DriveController::onStart() {
    for (int i = 0; i < 4; ++i) {
        GameObject* w = gameObject().findChild(kWheelNames[i]);
        m_state->wheels[i] = w ? w->ref() : Ref<GameObject>();
    }
}

bool DriveController::ensureVehicle() {
    DriveState& s = *m_state;
    if (s.vehicle) return true;
    if (s.failed) return false;
    if (!s.haveProfile) {
        log().write("DriveController on " + gameObject().path() +
                    ": no profile, expected the name of a vehicle profile");
        s.failed = true;
        return false;
    }
    s.world = engine().service<PhysicsWorld>();
    s.rigidbody = getComponent<Rigidbody>();
    if (!s.world || !s.rigidbody) {
        log().write("DriveController on " + gameObject().path() +
                    ": needs a Rigidbody on its object and a PhysicsWorld");
        s.failed = true;
        return false;
    }
    s.chassis = bulletBody(*s.world, *s.rigidbody);
    if (!s.chassis || s.rigidbody->isKinematic) return false;

    const VehicleHandling& h = s.handling;
    const VehicleBody& b = s.body;
    s.tuning.m_suspensionStiffness = h.suspensionStiffness;
    s.tuning.m_suspensionCompression = h.suspensionCompression;
    s.tuning.m_suspensionDamping = h.suspensionRelaxation;
    s.tuning.m_maxSuspensionTravelCm = h.suspensionTravel * 100;
    s.tuning.m_frictionSlip = h.grip;
    // About five times the static load of a wheel: a hard landing cannot throw the car about.
    s.tuning.m_maxSuspensionForce = h.mass * kGravity * 1.25f;
    btDiscreteDynamicsWorld& world = bulletWorld(*s.world);
    s.raycaster = std::make_unique<WheelRaycaster>(world, *s.world, s.chassis);
    s.vehicle = std::make_unique<btRaycastVehicle>(s.tuning, s.chassis, s.raycaster.get());
    s.vehicle->setCoordinateSystem(0, 1, 2);
    // Connection points are in the body's frame, which sits at the centre of mass.
    btVector3 layout[4];
    for (int i = 0; i < 4; ++i)
        layout[i] = btVector3((i % 2 == 0 ? -0.5f : 0.5f) * b.track, 0,
                              (i < 2 ? 0.5f : -0.5f) * b.wheelbase);
    float shares[4];
    staticLoadShares(layout, shares);
    // Bullet's spring pushes with stiffness × compression × the body's mass, so a wheel carrying
    // `share` of the weight stands compressed by share × g / stiffness (metres). Each connection
    // is set that sag nearer its wheel: at rest the wheel's centre is a radius above the body's
    // origin, which stands on the ground, and the body at the profile's ground clearance; in
    // the air the wheels hang that much lower.
    const float gravity = float(s.chassis->getGravity().length());
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float sag = shares[i] * gravity / h.suspensionStiffness;
        btVector3 connection(layout[i].x(),
                             b.wheelRadius + h.suspensionTravel - sag - h.centerOfMassHeight,
                             layout[i].z());
        btWheelInfo& w = s.vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                             h.suspensionTravel, b.wheelRadius, s.tuning, front);
        // Side grip rolls the body less than it would in life: the game's cars stay upright.
        w.m_rollInfluence = 0.02f + 0.12f * (1 - h.antiRoll);
    }
    s.vehicle->resetSuspension();
    // A body that scrapes the road slides along it instead of catching and spinning.
    s.chassis->setFriction(0.1f);
    s.chassis->setRestitution(0);
    world.addAction(s.vehicle.get());
    s.chassis->forceActivationState(DISABLE_DEACTIVATION);
    s.watch = watchBody(*s.world, s.chassis, [this] {
        // The body is going (hidden, rebuilt or the world ends): let go of it first.
        DriveState& st = *m_state;
        if (st.vehicle) bulletWorld(*st.world).removeAction(st.vehicle.get());
        st.vehicle.reset();
        st.raycaster.reset();
        st.chassis = nullptr;
        st.watch = 0;
        st.world = nullptr;
    });
    return true;
}

void DriveController::dropVehicle() {
    DriveState& s = *m_state;
    if (!s.vehicle) return;
    if (s.world) {
        bulletWorld(*s.world).removeAction(s.vehicle.get());
        if (s.watch) unwatchBody(*s.world, s.watch);
    }
    s.watch = 0;
    s.vehicle.reset();
    s.raycaster.reset();
    s.chassis = nullptr;
}

void DriveController::onDisable() { dropVehicle(); }

float DriveController::forwardSpeed() const {
    const DriveState& s = *m_state;
    if (!s.chassis) return 0;
    btVector3 forward = s.chassis->getWorldTransform().getBasis().getColumn(2);
    return s.chassis->getLinearVelocity().dot(forward);
}

int DriveController::wheelsOnGround() const {
    const DriveState& s = *m_state;
    if (!s.vehicle) return 0;
    int n = 0;
    for (int i = 0; i < s.vehicle->getNumWheels(); ++i)
        n += s.vehicle->getWheelInfo(i).m_raycastInfo.m_groundObject != nullptr;
    return n;
}

void DriveController::onPhysicsStep() {
    if (!ensureVehicle()) return;
    DriveState& s = *m_state;
    const VehicleHandling& h = s.handling;
    const float dt = time().deltaTime;
    btRigidBody& chassis = *s.chassis;
    chassis.activate(true);

    float throttle = driverControl ? std::clamp(finiteOr0(throttleInput), -1.0f, 1.0f) : 0.0f;
    float steer = driverControl ? std::clamp(finiteOr0(steerInput), -1.0f, 1.0f) : 0.0f;
    bool handbrake = driverControl && handbrakeInput;
    float brake = std::clamp(finiteOr0(brakeInput), 0.0f, 1.0f);

    const float speed = forwardSpeed();
    const float maxBrakeForce = h.mass * h.brakeDeceleration;
    const float traction = h.grip * h.mass * kGravity * (h.drive == "all" ? 0.9f : 0.5f);
    auto pushFor = [&](float v, float limit) {
        if (std::abs(v) >= limit) return 0.0f;
        return std::min(traction, h.power * 1000 / std::max(std::abs(v), 1.0f));
    };
    float engineForce = 0;
    float brakeForce = brake * maxBrakeForce;
    // One pedal each way: against the motion it brakes, from (nearly) standing it drives.
    if (throttle > 0.01f) {
        if (speed < -0.5f)
            brakeForce = std::max(brakeForce, throttle * maxBrakeForce);
        else
            engineForce = throttle * pushFor(speed, h.topSpeed);
    } else if (throttle < -0.01f) {
        if (speed > 0.5f)
            brakeForce = std::max(brakeForce, -throttle * maxBrakeForce);
        else
            engineForce = throttle * pushFor(speed, h.reverseSpeed) * 0.6f;
    }

    const bool frontDriven = h.drive != "rear", rearDriven = h.drive != "front";
    const int driven = (frontDriven ? 2 : 0) + (rearDriven ? 2 : 0);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool isDriven = front ? frontDriven : rearDriven;
        s.vehicle->applyEngineForce(isDriven ? kEngineSign * engineForce / float(driven) : 0.0f, i);
        // Bullet's brake is the largest stopping impulse per wheel and step.
        float wheelBrake = brakeForce * 0.25f;
        btWheelInfo& w = s.vehicle->getWheelInfo(i);
        w.m_frictionSlip = h.grip;
        if (handbrake && !front) {
            wheelBrake = std::max(wheelBrake, maxBrakeForce * 0.5f);
            w.m_frictionSlip = h.grip * 0.55f;  // the rear lets go: a handbrake turn
        }
        s.vehicle->setBrake(wheelBrake * dt, i);
    }

    // Steering: the limit shrinks with speed, and the wheels turn at a finite rate.
    float t = std::clamp(std::abs(speed) / h.topSpeed, 0.0f, 1.0f);
    float limit = h.maxSteerAngle + (h.highSpeedSteerAngle - h.maxSteerAngle) * t;
    float target = steer * limit;
    float stepAngle = h.steerSpeed * dt;
    s.steerAngle += std::clamp(target - s.steerAngle, -stepAngle, stepAngle);
    s.vehicle->setSteeringValue(glm::radians(s.steerAngle), 0);
    s.vehicle->setSteeringValue(glm::radians(s.steerAngle), 1);

    // Air drag and rolling resistance (Bullet's raycast vehicle has neither).
    btVector3 v = chassis.getLinearVelocity();
    btVector3 resist = -h.dragCoefficient * v.length() * v;
    const int onGround = wheelsOnGround();
    if (onGround > 0 && std::abs(speed) > 1e-3f) {
        btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
        float rolling =
            std::min(h.rollingResistance * h.mass * kGravity, h.mass * std::abs(speed) / dt);
        resist -= forward * (speed > 0 ? rolling : -rolling);
    }
    chassis.applyCentralForce(resist);

    // Anti-roll bars: the more compressed side of an axle is pushed up, the other pulled down.
    btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    for (int axle = 0; axle < 2; ++axle) {
        btWheelInfo& l = s.vehicle->getWheelInfo(axle * 2);
        btWheelInfo& r = s.vehicle->getWheelInfo(axle * 2 + 1);
        if (!l.m_raycastInfo.m_groundObject || !r.m_raycastInfo.m_groundObject) continue;
        float diff = (h.suspensionTravel - l.m_raycastInfo.m_suspensionLength) -
                     (h.suspensionTravel - r.m_raycastInfo.m_suspensionLength);
        float force = h.antiRoll * h.suspensionStiffness * h.mass * 0.5f * diff;
        btVector3 com = chassis.getCenterOfMassPosition();
        chassis.applyForce(up * force, l.m_raycastInfo.m_hardPointWS - com);
        chassis.applyForce(up * -force, r.m_raycastInfo.m_hardPointWS - com);
    }

    // Bump stops: the last third of the travel pushes back hard, so landings do not ground the
    // body.
    const float stop = h.suspensionTravel * 0.35f;
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = s.vehicle->getWheelInfo(i);
        if (!w.m_raycastInfo.m_groundObject) continue;
        float depth = stop - w.m_raycastInfo.m_suspensionLength;
        if (depth <= 0) continue;
        float closing = std::max(0.0f, -w.m_suspensionRelativeVelocity);
        float force = h.mass * 0.25f * (400 * depth + 30 * closing);
        chassis.applyForce(up * force,
                           w.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition());
    }

    // In the air the car levels itself gently (pitch and roll only), so that a jump off a ramp
    // lands on the wheels.
    if (onGround == 0 && airborne()) {
        btVector3 worldUp(0, 1, 0);
        btVector3 axis = up.cross(worldUp);
        btScalar angle = std::asin(std::min<btScalar>(1, axis.length()));
        if (up.dot(worldUp) < 0) angle = SIMD_PI - angle;
        btVector3 level = axis.length2() > 1e-8f ? axis.normalized() * angle : btVector3(0, 0, 0);
        btVector3 spin = chassis.getAngularVelocity();
        spin -= worldUp * spin.dot(worldUp);
        btVector3 accel = level * 6.0f - spin * 3.0f;  // rad/s², near critically damped
        chassis.applyTorque(chassis.getInvInertiaTensorWorld().inverse() * accel);
    }
}

bool DriveController::airborne() const {
    // Nothing under the body within a metre: a car lying on its side or roof is not flying.
    const DriveState& s = *m_state;
    btVector3 from = s.chassis->getCenterOfMassPosition();
    btVector3 to = from - btVector3(0, s.handling.centerOfMassHeight + 1.0f, 0);
    QueryFilter filter{kAllLayers, false, s.chassis};
    btVector3 point, normal;
    btScalar fraction = 1;
    int child = -1;
    return closestRay(bulletWorld(*s.world), from, to, filter, point, normal, fraction, child) ==
           nullptr;
}

void DriveController::placeWheels() {
    DriveState& s = *m_state;
    if (!s.vehicle) return;
    for (int i = 0; i < 4; ++i) {
        GameObject* w = s.wheels[i].get();
        if (!w) continue;
        s.vehicle->updateWheelTransform(i, true);
        const btTransform& t = s.vehicle->getWheelInfo(i).m_worldTransform;
        w->transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    }
}

void DriveController::onUpdate() { placeWheels(); }

void DriveController::resetTo(Vec3 position, Quat rotation) {
    auto* rb = getComponent<Rigidbody>();
    if (!rb || !isFinite(position) || !isFinite(rotation)) {
        log().write("DriveController.resetTo on " + gameObject().path() +
                    ": refused (no Rigidbody or a non-finite pose)");
        return;
    }
    Vec3 forward = rotation * kForward;
    forward.y = 0;
    if (glm::length(forward) < 1e-4f) forward = kForward;
    rb->teleport(position, lookRotation(glm::normalize(forward)));
    DriveState& s = *m_state;
    s.steerAngle = 0;
    if (s.vehicle) {
        s.vehicle->resetSuspension();
        for (int i = 0; i < s.vehicle->getNumWheels(); ++i) {
            s.vehicle->getWheelInfo(i).m_deltaRotation = 0;
            s.vehicle->setSteeringValue(0, i);
        }
    }
}

void DriveController::ResetUpright() {
    resetTo(transform().position() + Vec3(0, 1, 0), transform().rotation());
}

}  // namespace engine
