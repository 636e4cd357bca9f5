/*
 * Runs the Bullet world behind the engine's physics: it keeps the lists of colliders and rigid
 * bodies, filters pairs and advances the simulation. Most changes to components only mark work as
 * dirty, and resolve() is called before a step, a transform sync, a body count or a body lookup.
 * Removing a component detaches its record at once, because the component may be freed next. A
 * BodyRecord links components to their Bullet object, whose user pointer leads back to it.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Which pairs the broadphase hands to the narrowphase. Like the game expects: nothing meets
// without a moving body in the pair, solid kinematic and static colliders never touch each
// other (only triggers notice them), and the layer matrix has the last word.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const BodyRecord* a = recordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const BodyRecord* b = recordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Objects without a record fall back to Bullet's usual group and mask test.
        if (!a || !b) {
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        }
        if (a == b || a->placeholder || b->placeholder) return false;
        if (!a->moving() && !b->moving()) return false;
        // The trigger tests are needed because a trigger is never dynamic(): without them, a
        // trigger and a kinematic body would never be paired.
        if (!a->trigger && !b->trigger && !a->dynamic() && !b->dynamic()) return false;
        return world.layersMeet(a->layer, b->layer);
    }
    const PhysicsWorldImpl& world;
};

// Contacts with triangle meshes get the normals of the surface, not of the seams between its
// triangles (Bullet calls this for objects flagged with a custom material callback).
bool adjustMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                       int index0, const btCollisionObjectWrapper* w1, int part1, int index1) {
    // Bullet presents a mesh here as the single triangle touched, which may be on either side; the
    // adjusting call wants the triangle's side first.
    if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    } else if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    }
    return true;
}

}  // namespace

// A trigger is not dynamic even under a non-kinematic Rigidbody, so gravity updates and trigger
// sweeps skip its record.
bool BodyRecord::dynamic() const { return rigidbody && !trigger && !rigidbody->isKinematic; }

// The cast is unchecked: a collision object's user pointer has to be a BodyRecord or null.
BodyRecord* recordOf(const btCollisionObject* object) {
    return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Engine& e) : owner(o), engine(e) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these four objects, so they are built first and must outlive
    // it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders only move when code moves them, and then their box is refreshed there.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    // This callback is a Bullet global, shared by all worlds in the process.
    gContactAddedCallback = adjustMeshContact;
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    engine.scene().watchMoves(true);
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
}

// Components are detached before the records go. destroyRecord has to take its record out of the
// list, or the last loop would never end.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    engine.scene().watchMoves(false);
    // Components that outlive the world (the engine destroys its scene later) must not call back.
    for (Collider* c : colliders) {
        c->m_world = nullptr;
        c->m_record = nullptr;
    }
    for (Rigidbody* rb : rigidbodies) {
        rb->m_world = nullptr;
        rb->m_record = nullptr;
    }
    while (!records.empty()) destroyRecord(*records.back());
}

void PhysicsWorldImpl::log(const std::string& line) const { engine.log().write(line); }

PhysicsWorld::PhysicsWorld(Engine& engine)
    : m_impl(std::make_unique<PhysicsWorldImpl>(*this, engine)),
      m_provided(engine, this),
      m_providedPoses(engine, this) {
    m_impl->madeAt = engine.time().time;
    engine.addSystem(*this);
}

// Defined here because unique_ptr can delete only a complete type, and PhysicsWorldImpl is
// complete in this file.
PhysicsWorld::~PhysicsWorld() = default;

Engine& PhysicsWorld::engine() const { return m_impl->engine; }

Vec3 PhysicsWorld::gravity() const { return toVec(m_impl->world->getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    // A NaN or infinity would spread into the velocity and position of each falling body.
    if (!isFinite(g)) {
        m_impl->log("PhysicsWorld.setGravity: refused a non-finite value");
        return;
    }
    m_impl->world->setGravity(toBt(g));
    // Bullet stores gravity per body and its own call passes over sleeping ones, so bodies that
    // use gravity are set here too.
    for (auto& r : m_impl->records)
        if (r->body && r->dynamic() && r->rigidbody->useGravity) r->body->setGravity(toBt(g));
}

// Both rows are kept in step, so a lookup works in either order: layers 3 and 5 use bit 5 of row 3
// and bit 3 of row 5. The range check also keeps the shifts within 32 bits.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto& impl = *m_impl;
    if (collide) {
        impl.layerMatrix[a] |= 1u << b;
        impl.layerMatrix[b] |= 1u << a;
    } else {
        impl.layerMatrix[a] &= ~(1u << b);
        impl.layerMatrix[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return m_impl->layersMeet(a, b);
}

std::uint32_t PhysicsWorld::layersMeeting(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return m_impl->layerMatrix[layer];
}

// Brings Bullet up to date with the scene without stepping; the last step's length stands in for
// the time that pushPoses needs.
void PhysicsWorld::syncTransforms() {
    m_impl->resolve();
    m_impl->pushPoses(m_impl->lastStep);
}

// Counts Bullet collision objects, not Rigidbody components, after pending changes are built.
int PhysicsWorld::bodyCount() const {
    m_impl->resolve();
    return m_impl->world->getNumCollisionObjects();
}

// The order matters: bodies must exist before poses are pushed, and results are written back
// before contacts are delivered, so that game code sees the new transforms and can change
// colliders once the step is done.
void PhysicsWorld::physicsStep(float dt) {
    auto& impl = *m_impl;
    impl.lastStep = dt;
    impl.stepped += dt;
    impl.resolve();
    impl.pushPoses(dt);
    // Zero substeps makes Bullet advance by exactly dt in one go, with no splitting or
    // interpolation, so the caller sets the step length.
    impl.world->stepSimulation(dt, 0);
    impl.writeBack();
    impl.gatherAndDeliver();
}

void PhysicsWorld::addCollider(Collider& c) {
    auto& impl = *m_impl;
    // A repeated add is ignored, so a collider is listed once and keeps its sequence number.
    if (std::find(impl.colliders.begin(), impl.colliders.end(), &c) != impl.colliders.end()) return;
    c.m_sequence = impl.nextId++;
    impl.colliders.push_back(&c);
    impl.dirtyColliders.push_back(&c);
    impl.topologyDirty = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    auto& impl = *m_impl;
    // May queue the same collider more than once; removeCollider erases each copy.
    impl.dirtyColliders.push_back(&c);
    impl.topologyDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    auto& impl = *m_impl;
    std::erase(impl.colliders, &c);
    std::erase(impl.dirtyColliders, &c);
    BodyRecord* r = c.m_record;
    c.m_record = nullptr;
    if (!r) return;
    // Leaves at once (hidden objects take no part, and the component may be freed next).
    std::erase(r->colliders, &c);
    // The old shapes can stay in use until the rebuild, so their links to the collider are cut
    // now.
    for (auto& s : r->shapes) {
        if (s->collider != &c) continue;
        s->collider = nullptr;
        s->shape->setUserPointer(nullptr);
    }
    // A body that belongs to this collider alone goes with it; a shared one stays and is rebuilt
    // from the colliders left.
    if (r->ownCollider == &c) {
        impl.destroyRecord(*r);
    } else {
        r->shapeDirty = true;
        impl.topologyDirty = true;
    }
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    auto& impl = *m_impl;
    if (std::find(impl.rigidbodies.begin(), impl.rigidbodies.end(), &rb) != impl.rigidbodies.end())
        return;
    rb.m_sequence = impl.nextId++;
    impl.rigidbodies.push_back(&rb);
    // Colliders below this object may have been static or part of an ancestor's body, and now
    // belong to this one.
    impl.markSubtree(rb.gameObject());
    impl.topologyDirty = true;
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    auto& impl = *m_impl;
    std::erase(impl.rigidbodies, &rb);
    BodyRecord* r = rb.m_record;
    rb.m_record = nullptr;
    // Triggers have records of their own that point at the Rigidbody, so destroying its main
    // record would leave those pointers dangling.
    for (auto& rec : impl.records) {
        if (rec->trigger && rec->rigidbody == &rb) {
            rec->rigidbody = nullptr;
            rec->shapeDirty = true;
        }
    }
    if (r) impl.destroyRecord(*r);
    // The colliders left behind need a new owner: an ancestor's body, or none, which makes them
    // static.
    impl.markSubtree(rb.gameObject());
    impl.topologyDirty = true;
}

// The pointer is good only until the body is destroyed; a caller that keeps it should use
// watchBody to hear of that.
btRigidBody* bulletBody(PhysicsWorld& world, Rigidbody& body) {
    implOf(world).resolve();
    BodyRecord* r = PhysicsWorldImpl::recordOfBody(body);
    return r ? r->body.get() : nullptr;
}

// Bullet stores the bare pointer and takes no ownership, so the action must be removed before it
// is destroyed.
void addAction(PhysicsWorld& world, btActionInterface& action) {
    implOf(world).world->addAction(&action);
}

void removeAction(PhysicsWorld& world, btActionInterface& action) {
    implOf(world).world->removeAction(&action);
}

int watchBody(PhysicsWorld& world, const btRigidBody* body, std::function<void()> gone) {
    auto& impl = implOf(world);
    int id = impl.nextWatch++;
    impl.watches.push_back({id, body, std::move(gone)});
    return id;
}

// An unknown id matches nothing, so the caller need not know whether the watch still exists.
void unwatchBody(PhysicsWorld& world, int id) {
    std::erase_if(implOf(world).watches, [id](const BodyWatch& w) { return w.id == id; });
}

}  // namespace engine
