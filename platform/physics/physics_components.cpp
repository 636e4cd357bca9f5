/*
 * Registers the rigid body and the concrete collider types with the component registry, each under
 * its class name; the Collider base is abstract, so it can't be created and has no entry.
 */
#include "platform/physics/physics_components.h"

#include "platform/core/component_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
}

}  // namespace engine
