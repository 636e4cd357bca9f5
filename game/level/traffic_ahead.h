#pragma once

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace game {

// The speed (m/s) at which a car can still stop short of the traffic ahead of it: the
// waypoint vehicles, which move on kinematic bodies and never give way. Three rays across the
// car's width reach as far as it needs to brake from `speed` with `braking` m/s², and a margin
// more; with nothing in them the answer is unlimited, and 0 when traffic is too close.
float speedForTrafficAhead(engine::PhysicsWorld& physics, const engine::Rigidbody& car, float speed,
                           float braking);

}  // namespace game
