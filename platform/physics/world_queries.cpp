#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Whether `point` lies inside a body made of one box, sphere or capsule: a ray from there does
// not hit that body, and knowing it up front spares the narrow phase (traffic casts its rays
// from inside its own box every frame). Other shapes are left to the narrow phase.
bool startsInside(const btCollisionObject& object, const btVector3& point) {
    const btCollisionShape* shape = object.getCollisionShape();
    btVector3 p = object.getWorldTransform().invXform(point);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return std::abs(p.x()) < h.x() && std::abs(p.y()) < h.y() && std::abs(p.z()) < h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            return p.length2() < r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(shape);
            int axis = c->getUpAxis();
            btVector3 q = p;
            q[axis] -= btClamped(p[axis], -c->getHalfHeight(), c->getHalfHeight());
            return q.length2() < c->getRadius() * c->getRadius();
        }
        default:
            return false;
    }
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.accepts(object) && !startsInside(*object, m_rayFromWorld);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // A ray that starts inside a shape does not hit it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                    ? r.m_localShapeInfo->m_triangleIndex
                    : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    const QueryFilter& filter;
    int child = -1;
};

}  // namespace

bool QueryFilter::accepts(const btCollisionObject* object) const {
    if (object == exclude) return false;
    const BodyRecord* r = recordOf(object);
    if (!r) return true;
    if (r->placeholder) return false;
    if (!((layerMask >> r->layer) & 1u)) return false;
    return triggers || !r->trigger;
}

const btCollisionObject* closestRay(btCollisionWorld& world, const btVector3& from,
                                    const btVector3& to, const QueryFilter& filter,
                                    btVector3& point, btVector3& normal, btScalar& fraction,
                                    int& childIndex) {
    RayCallback cb(from, to, filter);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    point = cb.m_hitPointWorld;
    normal = cb.m_hitNormalWorld;
    fraction = cb.m_closestHitFraction;
    childIndex = cb.child;
    return cb.m_collisionObject;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    auto& impl = *m_impl;
    float len = glm::length(direction);
    if (!isFinite(origin) || !isFinite(direction) || !std::isfinite(maxDistance) || len < 1e-9f ||
        maxDistance <= 0) {
        if (!isFinite(origin) || !isFinite(direction))
            impl.log("PhysicsWorld.raycast: refused a non-finite origin or direction");
        return false;
    }
    impl.resolve();
    Vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    QueryFilter filter{layerMask, triggers == QueryTriggers::Collide, nullptr};
    btVector3 point, normal;
    btScalar fraction = 1;
    int child = -1;
    const btCollisionObject* object =
        closestRay(*impl.world, from, to, filter, point, normal, fraction, child);
    if (!object) return false;
    BodyRecord* r = recordOf(object);
    hit.point = toVec(point);
    hit.normal = glm::normalize(toVec(normal));
    hit.distance = fraction * maxDistance;
    hit.collider = nullptr;
    hit.object = nullptr;
    hit.rigidbody = nullptr;
    if (r) {
        Collider* c = nullptr;
        if (child >= 0 && r->compound && child < int(r->shapes.size()))
            c = r->shapes[std::size_t(child)]->collider;
        if (!c && !r->shapes.empty()) c = r->shapes.front()->collider;
        if (!c && !r->colliders.empty()) c = r->colliders.front();
        hit.collider = c;
        hit.object = c ? c->gameObject().ref() : r->objectRef;
        if (!r->trigger) hit.rigidbody = r->rigidbody;
    }
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, maxDistance, ignored, layerMask, triggers);
}

}  // namespace engine
