/*
 * Mirrors a scene's box colliders as bodies in a plain Bullet world and counts how many look-ahead
 * rays hit them. The constructor builds the bodies once; afterwards only objects with a Rigidbody
 * are tracked, through raw pointers into the scene, which must stay alive while they are used.
 * Each frame, follow() brings those bodies up to date, aim() refills the parallel ray arrays, and
 * cast() runs whatever aim() stored last.
 */
#include "bare_ray_world.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace bench {

namespace {

btVector3 bt(engine::Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }

struct OwnRay : btCollisionWorld::ClosestRayResultCallback {
    OwnRay(const btVector3& a, const btVector3& b, const btCollisionObject* self)
        : ClosestRayResultCallback(a, b), me(self) {}
    // The base class's group and mask test is not called, so these two conditions alone decide
    // what a ray can meet.
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o != me && o->hasContactResponse();
    }
    const btCollisionObject* me;
};

void collect(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

}  // namespace

struct BareRayWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Takes the addresses of the four members above, so it has to be declared after them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    struct Vehicle {
        engine::GameObject* object;
        btRigidBody* body;
    };
    std::vector<Vehicle> vehicles;
    std::vector<engine::Vec3> from, along;
    std::vector<const btCollisionObject*> caster;
};

BareRayWorld::BareRayWorld(engine::Scene& scene) : m_impl(std::make_unique<Impl>()) {
    // Bullet then refreshes bounds for active bodies only, so the static boxes cost nothing in
    // each step.
    m_impl->world.setForceUpdateAllAabbs(false);
    std::vector<engine::GameObject*> all;
    for (const auto& root : scene.roots()) collect(*root, all);
    for (engine::GameObject* o : all) {
        auto* c = o->getComponent<engine::BoxCollider>();
        if (!c) continue;
        const engine::Vec3 scale = o->transform().localScale();
        // Bullet wants half extents: a size of (2, 1.5, 4) at scale 1 becomes (1, 0.75, 2).
        auto box = std::make_unique<btBoxShape>(bt(c->size * scale * 0.5f));
        btCollisionShape* shape = box.get();
        m_impl->shapes.push_back(std::move(box));
        const bool moving = o->getComponent<engine::Rigidbody>() != nullptr;
        // A body's origin is its object's position, so an off-centre box needs a compound to carry
        // the offset. The compound doesn't own its child; both stay in shapes.
        if (c->center != engine::Vec3(0)) {
            auto compound = std::make_unique<btCompoundShape>(true, 1);
            btTransform offset;
            offset.setIdentity();
            offset.setOrigin(bt(c->center * scale));
            compound->addChildShape(offset, shape);
            shape = compound.get();
            m_impl->shapes.push_back(std::move(compound));
        }
        auto body = std::make_unique<btRigidBody>(0, nullptr, shape);
        body->setWorldTransform(
            btTransform(bt(o->transform().rotation()), bt(o->transform().position())));
        if (c->isTrigger)
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (moving) {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            // Must precede addRigidBody: mass 0 makes the body static, and adding a static body
            // puts it to sleep unless deactivation is disabled.
            body->setActivationState(DISABLE_DEACTIVATION);
            m_impl->vehicles.push_back({o, body.get()});
        }
        m_impl->world.addRigidBody(body.get(), 1, -1);
        m_impl->bodies.push_back(std::move(body));
    }
}

// Bodies are destroyed before the world, being declared after it, so they must leave it first.
BareRayWorld::~BareRayWorld() {
    for (auto& b : m_impl->bodies) m_impl->world.removeRigidBody(b.get());
}

int BareRayWorld::bodyCount() const { return m_impl->world.getNumCollisionObjects(); }

void BareRayWorld::follow() {
    for (auto& v : m_impl->vehicles) {
        const auto& t = v.object->transform();
        v.body->setWorldTransform(btTransform(bt(t.rotation()), bt(t.position())));
    }
    // With zero substeps allowed, Bullet takes exactly one step of the given length.
    m_impl->world.stepSimulation(0.02f, 0);
}

void BareRayWorld::aim() {
    m_impl->from.clear();
    m_impl->along.clear();
    m_impl->caster.clear();
    for (auto& v : m_impl->vehicles) {
        const auto& t = v.object->transform();
        const engine::Vec3 p = t.position(), fwd = t.forward();
        // Offsets run along world x whatever the heading. Vehicle v owns entries 3v to 3v+2, so
        // vehicle 2 has rays 6, 7 and 8.
        for (float dx : {0.6f, 0.0f, -0.6f}) {
            m_impl->from.push_back({p.x + dx, p.y + 0.5f, p.z});
            m_impl->along.push_back(fwd);
            m_impl->caster.push_back(v.body);
        }
    }
}

int BareRayWorld::cast() {
    int hits = 0;
    for (std::size_t i = 0; i < m_impl->from.size(); ++i) {
        const btVector3 a = bt(m_impl->from[i]), b = bt(m_impl->from[i] + m_impl->along[i] * 8.0f);
        OwnRay ray(a, b, m_impl->caster[i]);
        m_impl->world.rayTest(a, b, ray);
        hits += ray.hasHit();
    }
    return hits;
}

const std::vector<engine::Vec3>& BareRayWorld::origins() const { return m_impl->from; }
const std::vector<engine::Vec3>& BareRayWorld::directions() const { return m_impl->along; }

}  // namespace bench
