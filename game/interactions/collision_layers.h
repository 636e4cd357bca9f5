#pragma once

namespace engine {
class PhysicsWorld;
}

namespace game {

// The layers the game's content puts colliders on beyond the default one.
inline constexpr int kVehicleLayer = 8;  // the player's car bodies
// What is left of a smashed box or a hit target: it tumbles on the road, but a car drives
// through it rather than riding up over it at speed.
inline constexpr int kDebrisLayer = 9;

// Sets which of the game's layers meet.
void configureCollisionLayers(engine::PhysicsWorld& world);

}  // namespace game
