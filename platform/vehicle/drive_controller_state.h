#pragma once

// The drive controller's runtime side, shared by its set-up and its physics step: the Bullet
// vehicle on the chassis, and the tuning that is the same for every vehicle (what differs
// between vehicles is in VehicleHandling).

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/physics/bullet_bridge.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

class GameObject;
class Rigidbody;

namespace drive_tuning {

// Pedals.
inline constexpr float kPedalDeadBand = 0.01f;     // throttle travel that counts as released
inline constexpr float kPedalBrakeSpeed = 0.5f;    // m/s against the pedal above which it brakes
inline constexpr float kReversePowerShare = 0.6f;  // of the engine's push, going backwards
inline constexpr float kWattsPerKilowatt = 1000;
// m/s below which the engine pushes as at this speed: power over speed grows without bound.
inline constexpr float kLowestPushSpeed = 1.0f;
// Of the weight the driven tyres push with: one axle's half, or nearly all on four.
inline constexpr float kOneAxleTraction = 0.5f;
inline constexpr float kAllWheelTraction = 0.9f;

// Wheels and brakes.
inline constexpr float kWheelShare = 0.25f;     // one wheel's part of the car: brakes, weight
inline constexpr float kHandbrakeShare = 0.5f;  // of full brake, on each rear wheel
inline constexpr float kHandbrakeGrip = 0.55f;  // of the rear grip: the rear lets go and slides
inline constexpr float kEngineSign = 1;         // Bullet's push for a positive force is our +z

// The least cosine between a wheel ray's ground normal and the car's up: about 45°.
inline constexpr float kWheelGroundFacing = 0.7f;

// Suspension. Bump stops take the last third of the travel and push back hard, so landings do
// not ground the body: N per metre and per m/s of closing, per kilogram on the wheel.
inline constexpr float kSuspensionForceLimit = 1.25f;  // × the weight: five times a wheel's load
inline constexpr float kBumpStopShare = 0.35f;         // of the travel, from the fully compressed
inline constexpr float kBumpStopStiffness = 400;
inline constexpr float kBumpStopDamping = 30;
inline constexpr float kAxleShare = 0.5f;  // one axle's part of the mass, for the anti-roll bars
// How much side grip rolls the body: less than in life, so the game's cars stay upright.
inline constexpr float kRollInfluenceMin = 0.02f;    // with the stiffest anti-roll bars
inline constexpr float kRollInfluenceRange = 0.12f;  // added as the bars soften to none
inline constexpr float kCentimetresPerMetre = 100;   // Bullet takes the travel in centimetres

// The body. A body that scrapes the road slides along it instead of catching and spinning.
inline constexpr float kBodyFriction = 0.1f;
inline constexpr float kBodyAngularDrag = 0.05f;

// Resistance: below this forward speed (m/s) nothing rolls, so a standing car stays put.
inline constexpr float kRollingSpeed = 1e-3f;

// Holding the roll: a body leaning further than kRollFree from the ground under its wheels is
// turned back, rad/s² per radian past it and per rad/s of roll.
inline constexpr float kRollFree = 0.17f;  // radians, about 10°
inline constexpr float kRollStiffness = 40.0f;
inline constexpr float kRollDamping = 10.0f;
// A rail met hard below the body's centre of mass sets it spinning about its length at once,
// and the spin, before any lean is there to turn back, trips the body onto the rail and up its
// face (the fastest car, pressed into the outside of a tight bend, climbed 4 m). No wheel or
// suspension rolls a car this fast, so a faster roll on the ground is taken back in the step.
inline constexpr float kRollRateMax = 4.0f;  // rad/s

// Air levelling, near critically damped: rad/s² per radian of tilt and per rad/s of spin.
inline constexpr float kLevellingStiffness = 6.0f;
inline constexpr float kLevellingDamping = 3.0f;
// Metres of nothing below the body (besides its height) that make it airborne.
inline constexpr float kAirborneClearance = 1.0f;

}  // namespace drive_tuning

// Which wheels the engine drives, read once from the handling's "front", "rear" or "all".
enum class DrivenWheels { Front, Rear, All };
DrivenWheels parseDrivenWheels(const std::string& drive);
inline bool drivesFront(DrivenWheels d) { return d != DrivenWheels::Rear; }
inline bool drivesRear(DrivenWheels d) { return d != DrivenWheels::Front; }

// Wheel rays see every solid collider the vehicle's body can touch, except the body itself.
struct WheelRaycaster : btVehicleRaycaster {
    WheelRaycaster(const PhysicsWorld& w, const Rigidbody& b) : world(w), body(b) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;
    const PhysicsWorld& world;
    const Rigidbody& body;
};

struct DriveState {
    VehicleHandling handling;
    DrivenWheels driven = DrivenWheels::Front;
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

}  // namespace engine
