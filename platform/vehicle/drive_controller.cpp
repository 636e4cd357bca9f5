#include "platform/vehicle/drive_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_controller_state.h"
#include "platform/vehicle/vehicle_garage.h"

namespace engine {

using namespace drive_tuning;

namespace {

constexpr const char* kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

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

DrivenWheels parseDrivenWheels(const std::string& drive) {
    if (drive == "rear") return DrivenWheels::Rear;
    if (drive == "all") return DrivenWheels::All;
    return DrivenWheels::Front;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    WheelRayHit hit;
    if (!world.wheelRay(toVec(from), toVec(to), body, hit)) return nullptr;
    // A wheel stands on what faces the car's floor: a face steeper than that to the wheel
    // (a rail's side, met by a wheel ray that tilts into it as the nose lifts) is no ground,
    // or the car climbs a wall on it.
    const btVector3 down = (to - from).normalized();
    if (-toBt(hit.normal).dot(down) < kWheelGroundFacing) return nullptr;
    result.m_hitPointInWorld = toBt(hit.point);
    result.m_hitNormalInWorld = toBt(hit.normal);
    result.m_distFraction = hit.fraction;
    // Bullet's vehicle only asks whether the ray hit (it takes whatever a wheel stands on as
    // fixed ground), so any pointer but null will do.
    return this;
}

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
    m_state->driven = parseDrivenWheels(handling.drive);
    m_state->body = body;
    m_state->haveProfile = true;
    m_state->failed = false;
    if (auto* rb = getComponent<Rigidbody>()) {
        rb->mass = handling.mass;
        rb->centerOfMass = {0, handling.centerOfMassHeight, 0};
        rb->drag = 0;
        rb->angularDrag = kBodyAngularDrag;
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
    buildVehicle();
    return true;
}

void DriveController::buildVehicle() {
    DriveState& s = *m_state;
    const VehicleHandling& h = s.handling;
    const VehicleBody& b = s.body;
    s.tuning.m_suspensionStiffness = h.suspensionStiffness;
    s.tuning.m_suspensionCompression = h.suspensionCompression;
    s.tuning.m_suspensionDamping = h.suspensionRelaxation;
    s.tuning.m_maxSuspensionTravelCm = h.suspensionTravel * kCentimetresPerMetre;
    s.tuning.m_frictionSlip = h.grip;
    // A hard landing cannot throw the car about.
    s.tuning.m_maxSuspensionForce = h.mass * kGravity * kSuspensionForceLimit;
    s.raycaster = std::make_unique<WheelRaycaster>(*s.world, *s.rigidbody);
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
        w.m_rollInfluence = kRollInfluenceMin + kRollInfluenceRange * (1 - h.antiRoll);
    }
    s.vehicle->resetSuspension();
    s.chassis->setFriction(kBodyFriction);
    s.chassis->setRestitution(0);
    addAction(*s.world, *s.vehicle);
    s.chassis->forceActivationState(DISABLE_DEACTIVATION);
    s.watch = watchBody(*s.world, s.chassis, [this] {
        // The body is going (hidden, rebuilt or the world ends): let go of it first.
        DriveState& st = *m_state;
        if (st.vehicle) removeAction(*st.world, *st.vehicle);
        st.vehicle.reset();
        st.raycaster.reset();
        st.chassis = nullptr;
        st.watch = 0;
        st.world = nullptr;
    });
}

void DriveController::dropVehicle() {
    DriveState& s = *m_state;
    if (!s.vehicle) return;
    if (s.world) {
        removeAction(*s.world, *s.vehicle);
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

WheelContact DriveController::wheelContact(int wheel) const {
    const DriveState& s = *m_state;
    if (!s.vehicle || wheel < 0 || wheel >= s.vehicle->getNumWheels()) return {};
    const btWheelInfo::RaycastInfo& r = s.vehicle->getWheelInfo(wheel).m_raycastInfo;
    if (!r.m_groundObject) return {};
    return {true, toVec(r.m_contactPointWS), toVec(r.m_contactNormalWS)};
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
