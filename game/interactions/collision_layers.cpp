/*
 * Turns off contact between car bodies and debris, leaving other layer pairs untouched.
 */
#include "game/interactions/collision_layers.h"

#include "platform/physics/physics_world.h"

namespace game {

void configureCollisionLayers(engine::PhysicsWorld& world) {
    world.setLayerCollision(kVehicleLayer, kDebrisLayer, false);
}

}  // namespace game
