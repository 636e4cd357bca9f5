/*
 * Passes a component's calls on to the Bullet body that the physics world holds for it. Enabling
 * registers the component with the world, and from then on the methods reach the body through
 * record(), which lets the world build what is pending before it hands out the body. Values are
 * checked for NaN and infinity first, and velocity, force and torque calls then do nothing unless
 * the body is dynamic. Without a world, reads give zero or false and changes to the body are
 * dropped.
 */
#include "platform/physics/rigidbody.h"

#include <sstream>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

void Rigidbody::describe(ComponentTable<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("freezeRotation", &Rigidbody::freezeRotation);
    t.field("centerOfMass", &Rigidbody::centerOfMass);
}

void Rigidbody::onEnable() {
    m_world = engine().service<PhysicsWorld>();
    if (m_world) m_world->addRigidbody(*this);
}

// The world is told first, while the pointer is still set. Clearing it makes record() return null
// until the component is enabled again.
void Rigidbody::onDisable() {
    if (m_world) m_world->removeRigidbody(*this);
    m_world = nullptr;
}

// m_record is read only after resolve(), which may build or replace the record. Callers should
// fetch it anew on each call instead of keeping the pointer.
BodyRecord* Rigidbody::record() const {
    if (!m_world) return nullptr;
    implOf(*m_world).resolve();
    return m_record && m_record->body ? m_record : nullptr;
}

// Returns true when the caller must drop the value. A single NaN in a velocity or force would
// spread into the body's pose and on to whatever it touches.
bool Rigidbody::refuse(const char* what, Vec3 v) const {
    if (isFinite(v)) return false;
    std::ostringstream line;
    line << "Rigidbody." << what << " on " << gameObject().path()
         << ": refused a non-finite value (" << v.x << ", " << v.y << ", " << v.z << ")";
    log().write(line.str());
    return true;
}

Vec3 Rigidbody::velocity() const {
    BodyRecord* r = record();
    return r ? toVec(r->body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(Vec3 v) {
    if (refuse("setVelocity", v)) return;
    BodyRecord* r = record();
    if (!r || !r->dynamic()) return;
    r->body->setLinearVelocity(toBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new
    // velocity would have no effect while it sleeps.
    r->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    BodyRecord* r = record();
    return r ? toVec(r->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (refuse("setAngularVelocity", w)) return;
    BodyRecord* r = record();
    if (!r || !r->dynamic()) return;
    // Bullet stores an angular velocity as given, so the per-axis factor is applied here: a factor
    // of (0, 1, 0) turns (1, 2, 3) into (0, 2, 0).
    r->body->setAngularVelocity(toBt(w) * r->body->getAngularFactor());
    r->body->activate(true);
}

namespace {

// Forces accumulate on the body until the next step, which applies them over its length and
// clears them; impulses change the velocity at once.
void push(btRigidBody& b, Vec3 v, ForceMode mode, const btVector3* offset) {
    // The mass comes from the body, not from the `mass` field, whose changes take effect only at
    // the next step. An inverse mass of 0 means immovable and gives 0 here.
    btScalar mass = b.getInvMass() > 0 ? 1 / b.getInvMass() : 0;
    btVector3 f = toBt(v);
    switch (mode) {
        // The per-mass modes are scaled and then fall through to the plain ones: an acceleration
        // of 3 on a mass of 2 becomes a force of 6, which Bullet divides by 2 again.
        case ForceMode::Acceleration:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Force:
            offset ? b.applyForce(f, *offset) : b.applyCentralForce(f);
            break;
        case ForceMode::VelocityChange:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Impulse:
            offset ? b.applyImpulse(f, *offset) : b.applyCentralImpulse(f);
            break;
    }
    b.activate(true);
}

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (refuse("addForce", force)) return;
    BodyRecord* r = record();
    // A body out of the world takes no step that would use up its forces, so they would pile up on
    // it.
    if (!r || !r->dynamic() || !r->inWorld) return;
    push(*r->body, force, mode, nullptr);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (refuse("addForceAtPosition", force) || refuse("addForceAtPosition", worldPoint)) return;
    BodyRecord* r = record();
    if (!r || !r->dynamic() || !r->inWorld) return;
    // Bullet wants the lever arm from the centre of mass in world axes, not the world point
    // itself.
    btVector3 offset = toBt(worldPoint) - r->body->getCenterOfMassPosition();
    push(*r->body, force, mode, &offset);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (refuse("addTorque", torque)) return;
    BodyRecord* r = record();
    if (!r || !r->dynamic() || !r->inWorld) return;
    btRigidBody& b = *r->body;
    btVector3 t = toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Per-mass forms: scale by the body's inertia so that every body turns alike.
        btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
        // Bullet multiplies a torque by the inverse inertia, so this cancels it: with an inertia
        // of 4 about the axis, an acceleration of 2 becomes a torque of 8 and turns the body at 2
        // again.
        t = inertia * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        b.applyTorque(t);
    } else {
        b.applyTorqueImpulse(t);
    }
    b.activate(true);
}

void Rigidbody::teleport(Vec3 position, Quat rotation) {
    if (refuse("teleport", position) || !isFinite(rotation)) {
        // A bad position ends the condition above before the rotation is looked at, so the
        // rotation is tested again here to get its own log line.
        if (!isFinite(rotation))
            log().write("Rigidbody.teleport on " + gameObject().path() +
                        ": refused a non-finite rotation");
        return;
    }
    // The object moves first, because pushPose() takes the body's new pose from it. This also
    // holds for an object that has no body yet.
    transform().setPositionAndRotation(position, rotation);
    BodyRecord* r = record();
    if (!r) return;
    implOf(*m_world).pushPose(*r, implOf(*m_world).lastStep);
    if (r->dynamic()) {
        r->body->setLinearVelocity(btVector3(0, 0, 0));
        r->body->setAngularVelocity(btVector3(0, 0, 0));
        r->body->clearForces();
    } else {
        // Not a move to derive a velocity from.
        r->body->setInterpolationWorldTransform(r->body->getWorldTransform());
    }
}

// Only dynamic bodies count as sleeping; a kinematic one gives false even when Bullet has it
// inactive.
bool Rigidbody::isSleeping() const {
    BodyRecord* r = record();
    return r && r->dynamic() && !r->body->isActive();
}

void Rigidbody::wakeUp() {
    if (BodyRecord* r = record()) r->body->activate(true);
}

bool Rigidbody::outOfWorld() const {
    BodyRecord* r = record();
    return r && r->fell;
}

}  // namespace engine
