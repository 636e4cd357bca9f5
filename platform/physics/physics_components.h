#pragma once

namespace engine {

class ComponentRegistry;

// "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider".
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
