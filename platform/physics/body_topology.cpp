// Which collider belongs to which Bullet body, and building those bodies.

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// An object counts as being under itself.
bool isUnder(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The nearest registered Rigidbody on the object or up its parent chain.
Rigidbody* carrierOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // A Rigidbody without a record is passed over and the search goes on upwards. That is why
        // resolve makes the body records before it places colliders.
        if (auto* rb = o->getComponent<Rigidbody>(); rb && PhysicsWorldImpl::recordOfBody(*rb))
            return rb;
    }
    return nullptr;
}

// Scale is left out, since a Bullet pose holds only rotation and translation; buildColliderShape
// receives the scale separately.
btTransform poseOf(const GameObject& object) {
    const Transform& t = object.transform();
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(t.getRotation().w()) > 1 - 1e-6f;
}

}  // namespace

BodyRecord* PhysicsWorldImpl::recordOfBody(Rigidbody& rb) { return rb.m_record; }
BodyRecord* PhysicsWorldImpl::recordOfCollider(Collider& c) { return c.m_record; }

// Adding up the versions along the parent chain makes a write to any ancestor show in the stamp.
// The parent is kept as well, because a move to another parent could leave the sum unchanged.
PoseStamp stampOf(const GameObject& object) {
    PoseStamp s;
    s.parent = object.parent();
    for (const Transform* t = &object.transform(); t; t = t->parent()) s.versions += t->version();
    return s;
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so an uneven scale
// above a rotated child is only approximated.
Vec3 lossyScale(const GameObject& object) {
    Vec3 s{1, 1, 1};
    for (const Transform* t = &object.transform(); t; t = t->parent()) s *= t->localScale();
    return s;
}

btTransform PhysicsWorldImpl::objectPose(const BodyRecord& r) const {
    btTransform t = poseOf(*r.object);
    btTransform com;
    com.setIdentity();
    com.setOrigin(toBt(r.comOffset));
    return t * com;
}

// Only queues the colliders; resolve does nothing until topologyDirty is set too. Queuing one
// twice does no harm, since resolve removes duplicates.
void PhysicsWorldImpl::markSubtree(GameObject& object) {
    for (Collider* c : colliders)
        if (isUnder(c->gameObject(), object)) dirtyColliders.push_back(c);
}

// `key` is the address of the Rigidbody or the collider that the record stands for, and at least
// one of `rb` and `own` must be set. The returned reference outlives growth of the list because
// each record is allocated on its own.
BodyRecord& PhysicsWorldImpl::makeRecord(const void* key, GameObject& object, Rigidbody* rb,
                                         Collider* own) {
    auto r = std::make_unique<BodyRecord>();
    // Registration order: the order objects were shown in, stable from run to run.
    r->id = own ? own->m_sequence : rb->m_sequence;
    r->object = &object;
    r->objectRef = object.ref();
    r->rigidbody = rb;
    r->ownCollider = own;
    r->trigger = own && own->isTrigger;
    BodyRecord& ref = *r;
    records.push_back(std::move(r));
    byKey[key] = &ref;
    byObject.emplace(&object, &ref);
    return ref;
}

void PhysicsWorldImpl::destroyRecord(BodyRecord& r) {
    // The world holds a plain pointer to the body, so the body must leave it before being freed.
    removeFromWorld(r);
    if (r.body) {
        // Watchers (a vehicle on this chassis) let go before the body is freed.
        std::vector<BodyWatch> gone;
        for (auto& w : watches)
            if (w.body == r.body.get()) gone.push_back(w);
        std::erase_if(watches, [&](const BodyWatch& w) { return w.body == r.body.get(); });
        // The callbacks run on copies, after the list has been trimmed, so they may change the
        // watches themselves.
        for (auto& w : gone) w.gone();
    }
    for (Collider* c : r.colliders) {
        c->m_record = nullptr;
        // Colliders that were part of this body's shape are queued to find a new carrier.
        if (c != r.ownCollider) dirtyColliders.push_back(c);
    }
    // A trigger's record also names its carrier, but the Rigidbody points to its own record, which
    // must survive.
    if (r.rigidbody && !r.trigger && r.rigidbody->m_record == &r) r.rigidbody->m_record = nullptr;
    if (r.ownCollider) r.ownCollider->m_record = nullptr;
    for (auto it = byKey.begin(); it != byKey.end();) {
        it = it->second == &r ? byKey.erase(it) : std::next(it);
    }
    auto [it, end] = byObject.equal_range(r.object);
    while (it != end) it = it->second == &r ? byObject.erase(it) : std::next(it);
    topologyDirty = true;
    // Frees the record, so `r` must not be used after this.
    std::erase_if(records, [&](const auto& p) { return p.get() == &r; });
}

// Brings records in line with the registered bodies and colliders, in a fixed order: body records
// first, then colliders, then removal of empty records, and shapes last. Building last means a
// body with five changed colliders is built once.
void PhysicsWorldImpl::resolve() {
    if (!topologyDirty) return;
    topologyDirty = false;
    for (Rigidbody* rb : rigidbodies) {
        if (rb->m_record) continue;
        rb->m_record = &makeRecord(rb, rb->gameObject(), rb, nullptr);
    }
    // Place each changed collider: a trigger or a collider without a carrier is a body of its
    // own; a solid collider under a Rigidbody is part of that body's shape.
    while (!dirtyColliders.empty()) {
        // Works on a copy because destroyRecord can queue more colliders during the loop; the
        // outer loop repeats until none are left.
        std::vector<Collider*> pending;
        pending.swap(dirtyColliders);
        // Sorting by address brings duplicates together for unique. The second sort restores
        // registration order, so shapes are added in the same order from run to run.
        std::sort(pending.begin(), pending.end());
        pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
        std::sort(pending.begin(), pending.end(), [](const Collider* a, const Collider* b) {
            return a->m_sequence < b->m_sequence;
        });
        for (Collider* c : pending) {
            if (std::find(colliders.begin(), colliders.end(), c) == colliders.end()) continue;
            Rigidbody* carrier = carrierOf(c->gameObject());
            BodyRecord* target = nullptr;
            if (c->isTrigger || !carrier) {
                auto it = byKey.find(c);
                target =
                    it != byKey.end() ? it->second : &makeRecord(c, c->gameObject(), carrier, c);
                if (target->rigidbody != carrier || target->trigger != c->isTrigger) {
                    target->rigidbody = carrier;
                    target->trigger = c->isTrigger;
                }
            } else {
                target = carrier->m_record;
                // A collider that had a body of its own now joins its carrier. Destroying the old
                // record clears the collider's m_record, so the code below attaches it afresh.
                if (auto it = byKey.find(c); it != byKey.end() && it->second != target)
                    destroyRecord(*it->second);
            }
            if (c->m_record != target) {
                if (BodyRecord* old = c->m_record) {
                    std::erase(old->colliders, c);
                    // The body that lost the collider needs a new shape as well.
                    old->shapeDirty = true;
                }
                target->colliders.push_back(c);
                c->m_record = target;
            }
            target->shapeDirty = true;
        }
    }
    // Records left without colliders or carrier go.
    for (std::size_t i = records.size(); i-- > 0;) {
        // Walking backwards keeps the remaining indices valid when a record is erased.
        BodyRecord& r = *records[i];
        if (r.ownCollider && r.colliders.empty()) destroyRecord(r);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]->shapeDirty) build(*records[i]);
    }
    // destroyRecord may have raised the flag during this pass, and what it queued has been placed
    // by now.
    topologyDirty = false;
}

// Makes the shape anew but keeps an existing btRigidBody, so pointers to the body stay valid. It
// also takes over the object's current pose, scale and properties.
void PhysicsWorldImpl::build(BodyRecord& r) {
    r.shapeDirty = false;
    // Leaving the world drops the contacts that Bullet cached for the old shape.
    removeFromWorld(r);
    const bool solidMoving = r.rigidbody && !r.trigger;
    r.comOffset = solidMoving ? r.rigidbody->centerOfMass : Vec3(0);
    if (!isFinite(r.comOffset)) r.comOffset = Vec3(0);
    // A body has one layer, that of its first collider, kept within the valid range.
    r.layer = r.colliders.empty() ? kDefaultLayer
                                  : std::clamp<int>(r.colliders.front()->layer, 0, kLayerCount - 1);

    btTransform framePose = poseOf(*r.object);
    btTransform comInv;
    comInv.setIdentity();
    comInv.setOrigin(toBt(-r.comOffset));
    std::vector<std::unique_ptr<ColliderShape>> shapes;
    for (Collider* c : r.colliders) {
        auto s = buildColliderShape(*c, solidMoving, lossyScale(c->gameObject()), engine);
        if (!s) continue;
        // Carries the shape from the child's frame into the body object's: with the object at x =
        // 10 and the child at x = 12, both unrotated, it lands at x = 2.
        if (&c->gameObject() != r.object)
            s->local = framePose.inverse() * poseOf(c->gameObject()) * s->local;
        shapes.push_back(std::move(s));
    }

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;
    btCollisionShape* shape = nullptr;
    // A lone shape already in place needs no compound around it.
    if (shapes.size() == 1 && isIdentity(shapes[0]->local) && r.comOffset == Vec3(0)) {
        shape = shapes[0]->shape.get();
    } else if (!shapes.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
        // Bullet takes the body's origin as the centre of mass, so the shapes shift the other way:
        // an offset of -0.5 in y raises them by 0.5.
        for (auto& s : shapes) compound->addChildShape(comInv * s->local, s->shape.get());
        shape = compound.get();
    } else {
        // A body without solid colliders still falls and can be pushed; it meets nothing.
        placeholder = std::make_unique<btSphereShape>(0.1f);
        shape = placeholder.get();
    }

    if (!r.body) {
        // Zero mass is a start only; applyProps sets the real one below. The user pointer leads
        // from a Bullet body back to its record.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        r.body = std::make_unique<btRigidBody>(info);
        r.body->setUserPointer(&r);
    } else {
        r.body->setCollisionShape(shape);
    }
    // The old shapes are freed here, after the body has been switched to the new one.
    r.shapes = std::move(shapes);
    r.compound = std::move(compound);
    r.placeholder = std::move(placeholder);

    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    // Measured in the body's own frame, and before applyProps, which sizes the sweep sphere from
    // it.
    shape->getAabb(identity, lo, hi);
    r.localCenter = toVec((lo + hi) * 0.5f);
    r.halfExtents = toVec((hi - lo) * 0.5f);
    r.builtScale = lossyScale(*r.object);

    btTransform pose = objectPose(r);
    r.body->setWorldTransform(pose);
    r.body->setInterpolationWorldTransform(pose);
    r.preTransform = pose;
    // Marks the object's pose as taken over, so the next pushPose does not see it as a move.
    r.stamp = stampOf(*r.object);
    r.propsApplied = false;
    applyProps(r);
    if (r.shapes.empty() && !r.moving()) return;  // nothing to stand for in the world
    if (!r.fell) addToWorld(r);
}

// Copies the Rigidbody's settings to the Bullet body and remembers them for propsChanged. It needs
// the shape and extents from build.
void PhysicsWorldImpl::applyProps(BodyRecord& r) {
    btRigidBody& b = *r.body;
    // The body may have been of another kind before, so the old kind's flags are cleared first.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Rigidbody* rb = r.rigidbody;
    // Contacts with a trigger or a placeholder sphere push nothing.
    if (r.trigger || r.placeholder) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    for (const auto& s : r.shapes)
        if (s->edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    const bool dynamic = r.dynamic();
    if (!rb) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    } else if (!dynamic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    b.setCollisionFlags(flags);
    if (dynamic) {
        // A zero, negative or non-finite mass counts as 1, since Bullet would treat zero mass as
        // immovable.
        float mass = rb->mass > 0 && std::isfinite(rb->mass) ? rb->mass : 1.0f;
        btVector3 inertia(0, 0, 0);
        // Zero inertia tells Bullet that the body cannot be turned, which is what freezeRotation
        // asks for.
        if (!rb->freezeRotation) b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
        b.setDamping(std::clamp(rb->drag, 0.0f, 1.0f), std::clamp(rb->angularDrag, 0.0f, 1.0f));
        if (rb->useGravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(world->getGravity());
        } else {
            // Without this flag, adding the body to the world would set its gravity back to the
            // world's.
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
        b.updateInertiaTensor();
        // A plain setActivationState cannot leave DISABLE_DEACTIVATION, the state a body has while
        // kinematic, so the change is forced.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
        // Continuous detection against walls: a body that moves more in a step than the room
        // between its centre of mass and its box sweeps a sphere that stays inside that box (a
        // car's centre of mass sits low, and a bigger sphere would scrape the road).
        Vec3 lo = r.localCenter - r.halfExtents, hi = r.localCenter + r.halfExtents;
        // The distance from the centre of mass to the nearest face. For half extents (1, 0.5, 2)
        // around a centre at y = 0.3, the bottom is nearest at 0.2, so the sphere's radius is
        // 0.16.
        float inner = std::min({hi.x, hi.y, hi.z, -lo.x, -lo.y, -lo.z});
        float smallest = std::min({r.halfExtents.x, r.halfExtents.y, r.halfExtents.z});
        // With the centre of mass on or outside the box there is no such room, so half the
        // smallest half extent is used.
        if (inner <= 0.01f) inner = 0.5f * smallest;
        inner = std::max(0.01f, inner);
        b.setCcdMotionThreshold(inner);
        b.setCcdSweptSphereRadius(inner * 0.8f);
    } else {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.updateInertiaTensor();
        b.setCcdMotionThreshold(0);
        // A kinematic body must not fall asleep, or moves made by code would go unnoticed.
        if (rb) b.forceActivationState(DISABLE_DEACTIVATION);
    }
    if (rb) {
        // The settings are kept as written, not as corrected: a mass of -1 is stored as -1, so it
        // is not applied again at every step.
        r.appliedMass = rb->mass;
        r.appliedKinematic = rb->isKinematic;
        r.appliedFreeze = rb->freezeRotation;
        r.appliedGravity = rb->useGravity;
        r.appliedDrag = rb->drag;
        r.appliedAngularDrag = rb->angularDrag;
    }
    r.propsApplied = true;
}

void PhysicsWorldImpl::addToWorld(BodyRecord& r) {
    if (r.inWorld || !r.body) return;
    // All bodies share group 1 and accept every group, so these bits rule out no pair; r.layer is
    // not used here.
    world->addRigidBody(r.body.get(), 1, -1);
    // Adding resets the activation of static bodies; restore what the record needs.
    if (r.rigidbody && !r.dynamic()) r.body->forceActivationState(DISABLE_DEACTIVATION);
    r.inWorld = true;
}

// Does nothing for a body already outside, so callers need not check.
void PhysicsWorldImpl::removeFromWorld(BodyRecord& r) {
    if (!r.inWorld) return;
    world->removeRigidBody(r.body.get());
    r.inWorld = false;
}

}  // namespace engine
