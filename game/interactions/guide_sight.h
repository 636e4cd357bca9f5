#pragma once

#include "platform/core/math.h"

namespace game {

// Where the guide arrow's viewer and car stand, and what the arrow points at.
struct GuideSight {
    engine::Vec3 cameraPosition{0, 0, 0};
    engine::Vec3 cameraForward{0, 0, 1};
    engine::Vec3 carPosition{0, 0, 0};
    engine::Vec3 carForward{0, 0, 1};
    engine::Vec3 target{0, 0, 0};
};

// When the next checkpoint counts as in plain view: near enough to read, ahead of the car (so
// the player is driving towards it) and near the middle of the picture.
struct PlainViewLimits {
    float distance = 90;     // metres from the car
    float carAngle = 30;     // degrees between the car's heading and the way to the target
    float cameraAngle = 22;  // degrees between the camera's axis and the way to the target
};

// Whether the target is in plain view ahead, leaving aside what might stand in the way (the
// caller casts a ray for that). Headings are compared on the level, so climbing towards a
// gate on a ramp still counts as ahead.
bool aheadInView(const GuideSight& sight, const PlainViewLimits& limits = {});

// The guide arrow's turn at `from`: its flat face tilted from straight up towards the viewer
// at `viewer`, by up to `maxTilt` degrees, so that it reads as an arrow rather than a bar from
// a low chase camera, and the arrow in that face pointing at the target as seen from above.
engine::Quat guideRotation(engine::Vec3 from, engine::Vec3 target, engine::Vec3 viewer,
                           float maxTilt);

// The arrow's turn on the HUD of a camera turned `view`: lying on a plane that leans back
// `tilt` degrees from the camera's up towards the viewer, like a compass on the dashboard, and
// turned on it by the angle on the level between the camera's axis and `way`, so that a
// target behind points down the picture rather than straight at the eye.
engine::Quat hudRotation(engine::Quat view, engine::Vec3 way, float tilt);

}  // namespace game
