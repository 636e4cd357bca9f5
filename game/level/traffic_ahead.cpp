#include "game/level/traffic_ahead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace game {

namespace {

constexpr float kNose = 2.4f;       // metres from the car's origin to its nose, about
constexpr float kHeight = 0.7f;     // metres up, through a car's or a truck's body
constexpr float kHalfWidth = 1.1f;  // metres out to each side for the outer rays, past the body
// Metres left between the car's nose and the traffic: beyond the 8 m a waypoint vehicle looks
// ahead from its centre, so the two never wait for each other.
constexpr float kGap = 8.0f;
constexpr float kBeyond = 12.0f;  // metres looked past the stopping distance

}  // namespace

float speedForTrafficAhead(engine::PhysicsWorld& physics, const engine::Rigidbody& car, float speed,
                           float braking) {
    const engine::Transform& pose = car.transform();
    const engine::Vec3 forward = pose.forward(), right = pose.right(), up = pose.up();
    const float stopping = speed > 0 ? speed * speed / (2 * braking) : 0;
    // From the middle of the car, passing through its own body, so that traffic already
    // touching the nose is seen too.
    const float reach = kNose + stopping + kGap + kBeyond;
    std::array<engine::Vec3, 3> origins;
    for (int i = 0; i < 3; ++i)
        origins[i] = pose.position() + up * kHeight + right * (float(i - 1) * kHalfWidth);
    std::array<engine::RaycastHit, 3> hits;
    std::uint32_t hit = physics.raycastParallel(origins, forward, reach, hits, &car);
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (!(hit & (1u << i))) continue;
        const engine::Rigidbody* other = hits[i].rigidbody.get();
        if (!other || !other->isKinematic) continue;
        nearest = std::min(nearest, hits[i].distance - kNose);
    }
    if (!std::isfinite(nearest)) return std::numeric_limits<float>::infinity();
    return std::sqrt(2 * braking * std::max(0.0f, nearest - kGap));
}

}  // namespace game
