#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

struct DriveState;

// Where one wheel meets the ground, in the world, as the last physics step found it.
struct WheelContact {
    bool touching = false;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // the ground's
};

// Drives the vehicle its object is: four wheels on suspension rays under the object's
// Rigidbody, engine force from the throttle, steering limited more as speed rises, brakes,
// handbrake and reverse, with anti-roll bars. The handling comes from the profile named in
// `profile` (through the VehicleGarage service or the content folder). Inputs are set by the
// player's input mapping or by code; they act at the next physics step.
//
// With `driverControl` off, throttle, steering and handbrake do nothing (the player's input
// no longer drives the vehicle); the brake input still acts, and a brake input of 1 is full
// brake.
class DriveController : public Component {
  public:
    static constexpr const char* kRefTypeName = "DriveController";
    static void describe(ComponentTable<DriveController>& t);

    DriveController();
    ~DriveController() override;

    VehicleProfileAsset profile;
    bool driverControl = true;
    float throttleInput = 0;  // -1 (brake, then reverse) .. 1 (accelerate)
    float steerInput = 0;     // -1 left .. 1 right
    float brakeInput = 0;     // 0 .. 1 (full brake)
    bool handbrakeInput = false;

    // Uses these values instead of a named profile (tests, tools); applies at the next step.
    void setHandling(const VehicleHandling& handling, const VehicleBody& body);
    const VehicleHandling& handling() const;
    const VehicleBody& body() const;

    // Forward speed in m/s (negative when reversing).
    float forwardSpeed() const;
    // The made-up gear and revs at the forward speed, for the engine's note.
    EngineRevs engineRevs() const { return revsAtSpeed(forwardSpeed(), handling().topSpeed); }
    // Wheels touching the ground.
    int wheelsOnGround() const;
    // Wheel 0 to 3: front left, front right, rear left, rear right.
    WheelContact wheelContact(int wheel) const;
    // Degrees the front wheels turn at full steer at this forward speed (m/s): the handling's
    // angle at standstill, narrowing evenly to its high-speed angle at top speed.
    float steerLimit(float speed) const;
    // Stands the car upright (keeping only its heading) at the pose, at rest.
    void resetTo(Vec3 position, Quat rotation);
    // Stands it upright where it is, lifted a little (the "lift" control).
    void ResetUpright();

    void onCreate() override;
    void onStart() override;
    // One physics step of driving, in the order of the steps below: each reads the state the
    // last world step left (wheel contacts, velocities) and adds forces for the next.
    void onPhysicsStep() override;
    void onUpdate() override;
    void onDisable() override;

  private:
    // The inputs as one step uses them: clamped, and only the brake while driver control is
    // off.
    struct Pedals {
        float throttle = 0;
        float steer = 0;
        float brake = 0;
        bool handbrake = false;
    };
    // Newtons the pedals ask of the wheels: drive shared by the driven wheels, braking shared by
    // all four.
    struct WheelForces {
        float drive = 0;
        float brake = 0;
    };

    bool ensureVehicle();
    void buildVehicle();
    void dropVehicle();
    void placeWheels();

    Pedals readPedals() const;
    WheelForces pedalForces(const Pedals& pedals, float speed) const;
    void applyWheelForces(const WheelForces& forces, bool handbrake, float dt);
    void steerTowards(float steer, float speed, float dt);
    void applyResistance(float speed, int onGround, float dt);
    void applyAntiRoll();
    void applyBumpStops();
    void holdRoll(int onGround, float dt);
    bool airborne() const;
    void levelInAir();

    std::unique_ptr<DriveState> m_state;
};

}  // namespace engine
