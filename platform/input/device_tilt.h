#pragma once

namespace engine {

// How far the device leans to steer all the way, and how little it may lean and still steer
// straight (a phone held in the hand never keeps still).
inline constexpr float kTiltFullLockDegrees = 30;
inline constexpr float kTiltDeadZoneDegrees = 2;

// The steering a held device's lean gives, -1 (full left) to 1 (full right), from the angles
// a browser reports: `beta` about the device's short axis and `gamma` about its long axis, in
// degrees as the device orientation event gives them, and the angle the screen's picture is
// turned by (0 upright, 90 and -90 or 270 on its sides). Steering follows the side of the
// picture that gravity pulls down, however the device is held or turned.
float tiltSteering(float betaDegrees, float gammaDegrees, float screenAngleDegrees);

}  // namespace engine
