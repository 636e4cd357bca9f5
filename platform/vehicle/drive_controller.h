#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

struct DriveState;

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
    // Wheels touching the ground.
    int wheelsOnGround() const;
    // Stands the car upright (keeping only its heading) at the pose, at rest.
    void resetTo(Vec3 position, Quat rotation);
    // Stands it upright where it is, lifted a little (the "lift" control).
    void ResetUpright();

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onUpdate() override;
    void onDisable() override;

  private:
    bool ensureVehicle();
    void dropVehicle();
    void placeWheels();
    bool airborne() const;

    std::unique_ptr<DriveState> m_state;
};

}  // namespace engine
