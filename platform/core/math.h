#pragma once

// The world's axes: +Y up, +Z forward, +X right (left-handed, as the scene content is
// authored). Angles in the API are degrees; rotations are unit quaternions.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kWorldUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw), so that yaw turns
// the forward axis towards +X and pitch tilts it downwards.
Quat quatFromEuler(Vec3 degrees);
// The inverse of quatFromEuler, each angle in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
// The rotation whose forward axis points along `forward` and whose up is as close to `up` as
// possible. A zero or vertical-with-vertical-up forward keeps the identity's twist.
Quat lookRotation(Vec3 forward, Vec3 up = kWorldUp);
// Rotation of `degrees` about `axis` (axis need not be normalised).
Quat angleAxis(float degrees, Vec3 axis);

bool isFinite(Vec3 v);
bool isFinite(const Quat& q);

// How far `value` has come from `from` to `to`, clamped to 0..1; 0 when the range is empty.
inline float shareOfRange(float value, float from, float to) {
    return to > from ? glm::clamp((value - from) / (to - from), 0.0f, 1.0f) : 0.0f;
}

}  // namespace engine
