/*
 * Works out each frame from the drive controller's inputs and speed whether the car brakes, and
 * swaps the lamp materials only when that answer changes.
 */
#include "game/interactions/brake_lights.h"

#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/drive_controller.h"

namespace game {

namespace {
constexpr float kPedalDeadZone = 0.05f;
}

void BrakeLights::describe(ComponentTable<BrakeLights>& t) {
    t.field("car", &BrakeLights::car);
    t.field("lamps", &BrakeLights::lamps);
    t.field("tailMaterial", &BrakeLights::tailMaterial);
    t.field("brakeMaterial", &BrakeLights::brakeMaterial);
    t.field("rollingSpeed", &BrakeLights::rollingSpeed);
}

// m_braking already starts false, so onUpdate alone would not put tailMaterial on before the first
// braking.
void BrakeLights::onStart() { show(false); }

void BrakeLights::onUpdate() {
    const DriveController* drive = car ? car.get() : getComponent<DriveController>();
    const bool on = drive && brakesOn(*drive);
    if (on != m_braking) show(on);
}

bool BrakeLights::brakesOn(const DriveController& drive) const {
    if (drive.brakeInput > kPedalDeadZone || drive.handbrakeInput) return true;
    // Force::takeTheWheel clears driverControl but sets brakeInput to 1, so the test above still
    // lights the lamps.
    if (!drive.driverControl) return false;
    const float speed = drive.forwardSpeed();
    const float pedal = drive.throttleInput;
    // With rollingSpeed 0.5, pedal -0.3 at 2 m/s brakes; at 0.2 m/s it does not.
    return (pedal < -kPedalDeadZone && speed > rollingSpeed) ||
           (pedal > kPedalDeadZone && speed < -rollingSpeed);
}

void BrakeLights::show(bool braking) {
    m_braking = braking;
    for (const auto& lamp : lamps)
        if (lamp) lamp->material = braking ? brakeMaterial : tailMaterial;
}

}  // namespace game
