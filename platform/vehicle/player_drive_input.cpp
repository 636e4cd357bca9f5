/*
 * Sums the input devices into one throttle, steer and handbrake value per frame for the
 * DriveController to use at its next physics step. Braking travels as negative throttle, which the
 * controller turns into brake or reverse by the car's speed; brakeInput is left to other code.
 */
#include "platform/vehicle/player_drive_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/vehicle/drive_controller.h"

namespace engine {

void PlayerDriveInput::describe(ComponentTable<PlayerDriveInput>& t) {
    t.field("stickDeadZone", &PlayerDriveInput::stickDeadZone);
}

void PlayerDriveInput::onUpdate() {
    auto* controller = getComponent<DriveController>();
    const Input* input = engine().service<Input>();
    // Returning here keeps the last written inputs; the controller itself ignores them while
    // driverControl is off.
    if (!controller || !input || !controller->driverControl) return;
    auto key = [&](const char* a, const char* b) {
        return input->keyHeld(a) || input->keyHeld(b) ? 1.0f : 0.0f;
    };
    auto held = [&](const char* control) { return input->virtualHeld(control) ? 1.0f : 0.0f; };

    float throttle = key("Up", "W") - key("Down", "S") + held("accelerate") - held("brake");
    float steer = key("Right", "D") - key("Left", "A") + held("steer right") - held("steer left");
    if (input->tiltSteering()) steer += input->tilt();
    bool handbrake = input->keyHeld("Space");
    if (input->controllerConnected()) {
        throttle += input->controllerAxis(Input::Axis::TriggerRight) -
                    input->controllerAxis(Input::Axis::TriggerLeft);
        float x = input->controllerAxis(Input::Axis::LeftX);
        float dead = std::clamp(stickDeadZone, 0.0f, 0.9f);
        // Travel past the dead zone is stretched to the full range, so steering starts from 0
        // without a jump: with 0.15, a stick at 0.575 gives 0.425 / 0.85 = 0.5.
        if (std::abs(x) > dead) steer += (x - std::copysign(dead, x)) / (1 - dead);
        handbrake = handbrake || input->controllerButton(Input::Button::South);
    }
    controller->throttleInput = std::clamp(throttle, -1.0f, 1.0f);
    controller->steerInput = std::clamp(steer, -1.0f, 1.0f);
    controller->handbrakeInput = handbrake;
}

}  // namespace engine
