// The drive controller's physics step, one named step per force on the car. Each runs before
// the world's step and reads what the previous one left: the chassis's velocity and pose, and
// the wheel contacts of Bullet's vehicle.

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/drive_controller_state.h"

namespace engine {

using namespace drive_tuning;

namespace {

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

float fullBrakeForce(const VehicleHandling& h) { return h.mass * h.brakeDeceleration; }

}  // namespace

void DriveController::onPhysicsStep() {
    if (!ensureVehicle()) return;
    const float dt = time().deltaTime;
    m_state->chassis->activate(true);

    const Pedals pedals = readPedals();
    const float speed = forwardSpeed();
    applyWheelForces(pedalForces(pedals, speed), pedals.handbrake, dt);
    steerTowards(pedals.steer, speed, dt);

    const int onGround = wheelsOnGround();
    applyResistance(speed, onGround, dt);
    applyAntiRoll();
    applyBumpStops();
    if (onGround == 0 && airborne())
        levelInAir();
    else
        holdRoll(onGround, dt);
}

DriveController::Pedals DriveController::readPedals() const {
    Pedals p;
    p.throttle = driverControl ? std::clamp(finiteOr0(throttleInput), -1.0f, 1.0f) : 0.0f;
    p.steer = driverControl ? std::clamp(finiteOr0(steerInput), -1.0f, 1.0f) : 0.0f;
    p.handbrake = driverControl && handbrakeInput;
    p.brake = std::clamp(finiteOr0(brakeInput), 0.0f, 1.0f);
    return p;
}

DriveController::WheelForces DriveController::pedalForces(const Pedals& pedals, float speed) const {
    const VehicleHandling& h = m_state->handling;
    const float fullBrake = fullBrakeForce(h);
    const float traction =
        h.grip * h.mass * kGravity *
        (m_state->driven == DrivenWheels::All ? kAllWheelTraction : kOneAxleTraction);
    // The engine's power over the speed, as much as the tyres take, and nothing past `limit`.
    auto push = [&](float v, float limit) {
        if (std::abs(v) >= limit) return 0.0f;
        return std::min(traction,
                        h.power * kWattsPerKilowatt / std::max(std::abs(v), kLowestPushSpeed));
    };
    WheelForces f;
    f.brake = pedals.brake * fullBrake;
    // One pedal each way: against the motion it brakes, from (nearly) standing it drives.
    const float throttle = pedals.throttle;
    if (throttle > kPedalDeadBand) {
        if (speed < -kPedalBrakeSpeed)
            f.brake = std::max(f.brake, throttle * fullBrake);
        else
            f.drive = throttle * push(speed, h.topSpeed);
    } else if (throttle < -kPedalDeadBand) {
        if (speed > kPedalBrakeSpeed)
            f.brake = std::max(f.brake, -throttle * fullBrake);
        else
            f.drive = throttle * push(speed, h.reverseSpeed) * kReversePowerShare;
    }
    return f;
}

void DriveController::applyWheelForces(const WheelForces& forces, bool handbrake, float dt) {
    DriveState& s = *m_state;
    const VehicleHandling& h = s.handling;
    const bool frontDriven = drivesFront(s.driven), rearDriven = drivesRear(s.driven);
    const int driven = (frontDriven ? 2 : 0) + (rearDriven ? 2 : 0);
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool isDriven = front ? frontDriven : rearDriven;
        s.vehicle->applyEngineForce(isDriven ? kEngineSign * forces.drive / float(driven) : 0.0f,
                                    i);
        float wheelBrake = forces.brake * kWheelShare;
        btWheelInfo& w = s.vehicle->getWheelInfo(i);
        w.m_frictionSlip = h.grip;
        if (handbrake && !front) {
            wheelBrake = std::max(wheelBrake, fullBrakeForce(h) * kHandbrakeShare);
            w.m_frictionSlip = h.grip * kHandbrakeGrip;
        }
        // Bullet's brake is the largest stopping impulse per wheel and step.
        s.vehicle->setBrake(wheelBrake * dt, i);
    }
}

float DriveController::steerLimit(float speed) const {
    const VehicleHandling& h = m_state->handling;
    float t = std::clamp(std::abs(speed) / h.topSpeed, 0.0f, 1.0f);
    return h.maxSteerAngle + (h.highSpeedSteerAngle - h.maxSteerAngle) * t;
}

void DriveController::steerTowards(float steer, float speed, float dt) {
    // The wheels turn towards the angle asked at a finite rate.
    DriveState& s = *m_state;
    float target = steer * steerLimit(speed);
    float stepAngle = s.handling.steerSpeed * dt;
    s.steerAngle += std::clamp(target - s.steerAngle, -stepAngle, stepAngle);
    s.vehicle->setSteeringValue(glm::radians(s.steerAngle), 0);
    s.vehicle->setSteeringValue(glm::radians(s.steerAngle), 1);
}

void DriveController::applyResistance(float speed, int onGround, float dt) {
    // Air drag and rolling resistance (Bullet's raycast vehicle has neither). Rolling never does
    // more in a step than stop the car.
    const VehicleHandling& h = m_state->handling;
    btRigidBody& chassis = *m_state->chassis;
    btVector3 v = chassis.getLinearVelocity();
    btVector3 resist = -h.dragCoefficient * v.length() * v;
    if (onGround > 0 && std::abs(speed) > kRollingSpeed) {
        btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
        float rolling =
            std::min(h.rollingResistance * h.mass * kGravity, h.mass * std::abs(speed) / dt);
        resist -= forward * (speed > 0 ? rolling : -rolling);
    }
    chassis.applyCentralForce(resist);
}

void DriveController::applyAntiRoll() {
    // The more compressed side of an axle is pushed up, the other pulled down.
    DriveState& s = *m_state;
    const VehicleHandling& h = s.handling;
    btRigidBody& chassis = *s.chassis;
    btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    for (int axle = 0; axle < 2; ++axle) {
        btWheelInfo& l = s.vehicle->getWheelInfo(axle * 2);
        btWheelInfo& r = s.vehicle->getWheelInfo(axle * 2 + 1);
        if (!l.m_raycastInfo.m_groundObject || !r.m_raycastInfo.m_groundObject) continue;
        float diff = (h.suspensionTravel - l.m_raycastInfo.m_suspensionLength) -
                     (h.suspensionTravel - r.m_raycastInfo.m_suspensionLength);
        float force = h.antiRoll * h.suspensionStiffness * h.mass * kAxleShare * diff;
        btVector3 com = chassis.getCenterOfMassPosition();
        chassis.applyForce(up * force, l.m_raycastInfo.m_hardPointWS - com);
        chassis.applyForce(up * -force, r.m_raycastInfo.m_hardPointWS - com);
    }
}

void DriveController::applyBumpStops() {
    DriveState& s = *m_state;
    const VehicleHandling& h = s.handling;
    btRigidBody& chassis = *s.chassis;
    btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    const float stop = h.suspensionTravel * kBumpStopShare;
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = s.vehicle->getWheelInfo(i);
        if (!w.m_raycastInfo.m_groundObject) continue;
        float depth = stop - w.m_raycastInfo.m_suspensionLength;
        if (depth <= 0) continue;
        float closing = std::max(0.0f, -w.m_suspensionRelativeVelocity);
        float force =
            h.mass * kWheelShare * (kBumpStopStiffness * depth + kBumpStopDamping * closing);
        chassis.applyForce(up * force,
                           w.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition());
    }
}

void DriveController::holdRoll(int onGround, float dt) {
    // A car pushed sideways at its body (a rail it scrapes, a car it meets) while its tyres hold
    // the road rolls over them, and at speed far enough to land on its side. Leaning past
    // kRollFree from the road under it, the body is turned back towards its wheels, about its
    // own length only: pitch (ramps, landings) is left to the suspension. A roll faster than
    // kRollRateMax, which only a hard hit gives, is taken back at once, lean or not.
    DriveState& s = *m_state;
    btRigidBody& chassis = *s.chassis;
    btVector3 ground(0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const btWheelInfo& w = s.vehicle->getWheelInfo(i);
        if (w.m_raycastInfo.m_groundObject) ground += w.m_raycastInfo.m_contactNormalWS;
    }
    // A banked road is the road's up; with fewer than two wheels down, the world's.
    if (onGround < 2 || ground.length2() < 1e-6f) ground = btVector3(0, 1, 0);
    ground.normalize();
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const btVector3 right = basis.getColumn(0), forward = basis.getColumn(2);
    const float roll = std::asin(std::clamp(float(right.dot(ground)), -1.0f, 1.0f));
    const float rate = float(chassis.getAngularVelocity().dot(forward));
    float accel = 0;  // rad/s² about the body's length
    if (std::abs(rate) > kRollRateMax && dt > 0)
        accel -= (rate - std::copysign(kRollRateMax, rate)) / dt;
    if (std::abs(roll) > kRollFree) {
        const float past = roll > 0 ? roll - kRollFree : roll + kRollFree;
        accel -= past * kRollStiffness + rate * kRollDamping;
    }
    if (accel == 0) return;
    chassis.applyTorque(chassis.getInvInertiaTensorWorld().inverse() * (forward * accel));
}

bool DriveController::airborne() const {
    // Nothing under the body within a metre: a car lying on its side or roof is not flying.
    const DriveState& s = *m_state;
    btVector3 from = s.chassis->getCenterOfMassPosition();
    btVector3 to = from - btVector3(0, s.handling.centerOfMassHeight + kAirborneClearance, 0);
    WheelRayHit hit;
    return !s.world->wheelRay(toVec(from), toVec(to), *s.rigidbody, hit, WheelRayLayers::All);
}

void DriveController::levelInAir() {
    // The car levels itself gently (pitch and roll only), so that a jump off a ramp lands on the
    // wheels.
    btRigidBody& chassis = *m_state->chassis;
    btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    btVector3 worldUp(0, 1, 0);
    btVector3 axis = up.cross(worldUp);
    btScalar angle = std::asin(std::min<btScalar>(1, axis.length()));
    if (up.dot(worldUp) < 0) angle = SIMD_PI - angle;
    btVector3 level = axis.length2() > 1e-8f ? axis.normalized() * angle : btVector3(0, 0, 0);
    btVector3 spin = chassis.getAngularVelocity();
    spin -= worldUp * spin.dot(worldUp);
    btVector3 accel = level * kLevellingStiffness - spin * kLevellingDamping;
    chassis.applyTorque(chassis.getInvInertiaTensorWorld().inverse() * accel);
}

}  // namespace engine
