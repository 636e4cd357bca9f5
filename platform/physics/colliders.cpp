/*
 * Connects colliders to the physics world and lists their fields for the component table. Enabling
 * looks up the PhysicsWorld service and registers the collider; disabling unregisters it and drops
 * the pointer. Without a world, as on a disabled collider, rebuild does nothing.
 */
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

void Collider::onEnable() {
    m_world = engine().service<PhysicsWorld>();
    if (m_world) m_world->addCollider(*this);
}

void Collider::onDisable() {
    if (m_world) m_world->removeCollider(*this);
    m_world = nullptr;
}

void Collider::rebuild() {
    if (m_world) m_world->colliderChanged(*this);
}

void BoxCollider::describe(ComponentTable<BoxCollider>& t) {
    describeCommon(t);
    t.field("size", &BoxCollider::size);
}

void SphereCollider::describe(ComponentTable<SphereCollider>& t) {
    describeCommon(t);
    t.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(ComponentTable<CapsuleCollider>& t) {
    describeCommon(t);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

// It has no size fields because its shape comes from the MeshFilter's mesh.
void MeshCollider::describe(ComponentTable<MeshCollider>& t) { describeCommon(t); }

}  // namespace engine
