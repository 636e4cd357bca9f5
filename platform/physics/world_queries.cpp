/*
 * Answers ray queries against the Bullet world and translates the hits back to colliders, objects
 * and rigid bodies. QueryFilter decides which collision objects count, and RayCallback keeps the
 * closest hit of one ray. raycast() and wheelRay() go through closestRay() and Bullet's own ray
 * test, while raycastParallel() walks the broadphase trees itself with a packet of rays. Both
 * raycast() and raycastParallel() call resolve() before they look at the world; wheelRay() must
 * not, since it may run in the middle of a step.
 */
#include <cmath>
#include <optional>
#include <string>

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
    // In the body's own frame the box is axis-aligned and centred on zero, so comparing absolute
    // coordinates is enough. The comparisons below are strict: a point exactly on the surface
    // counts as outside.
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
            // Takes away the nearest point of the capsule's core segment, leaving the offset from
            // it. With a half height of 1 and a radius of 0.5, a point 1.3 up the axis leaves 0.3
            // and is inside; one at 1.6 leaves 0.6 and is outside.
            q[axis] -= btClamped(p[axis], -c->getHalfHeight(), c->getHalfHeight());
            return q.length2() < c->getRadius() * c->getRadius();
        }
        default:
            return false;
    }
}

// Closest-hit callback that also remembers which compound child was hit. It holds the filter by
// reference, so the filter must outlive it.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    // Replaces Bullet's test of collision groups and masks, so only the query's own filter
    // decides. Bullet calls this from rayTest() but not from rayTestSingle(), which is why
    // raycastParallel() repeats both checks itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.accepts(object) && !startsInside(*object, m_rayFromWorld);
    }
    // The returned fraction is how far the ray stays open. Handing back the current closest one
    // for an ignored hit leaves the ray as it was, so colliders further along can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // A ray that starts inside a shape does not hit it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        // Bullet reports a compound's child with shape part -1 and the child's index in the
        // triangle field. A mesh hit carries a real part and triangle number, which must not be
        // taken for a child index.
        child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1
                    ? r.m_localShapeInfo->m_triangleIndex
                    : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    const QueryFilter& filter;
    int child = -1;
};

// The rays of one parallel query as segments from -> to, walked as a packet: a tree node is
// entered when its box overlaps the box round all the rays (testing each ray at every node
// costs more than it prunes), and a leaf is tested against each ray up to its closest hit.
struct RayPacket {
    // The result of raycastParallel() has one bit per ray in 32 bits, so a larger packet would
    // need a wider result too.
    static constexpr int kMax = 32;
    int count = 0;
    // `inverse` holds one over the segment's extent on each axis, and `signs` tells which box
    // corner the ray meets first on that axis.
    btVector3 from[kMax], to[kMax], inverse[kMax];
    unsigned signs[kMax][3];
    btDbvtVolume bounds;

    // Whether ray i crosses the box within the part of it still open.
    bool crosses(int i, const btVector3& lo, const btVector3& hi, btScalar limit) const {
        const btVector3 box[2] = {lo, hi};
        btScalar entry = 0;
        return btRayAabb2(from[i], inverse[i], signs[i], box, entry, 0, limit);
    }
};

// Valid for leaves only: in an inner node the same storage holds the child pointers instead of
// `data`.
const btCollisionObject* objectOf(const btDbvtNode& leaf) {
    return static_cast<const btCollisionObject*>(
        static_cast<const btBroadphaseProxy*>(leaf.data)->m_clientObject);
}

// Overwrites every field of `hit`, so a reused record keeps nothing from an earlier ray. An object
// without a record leaves the three handles empty.
void fillHit(RaycastHit& hit, const btCollisionObject* object, const btVector3& point,
             const btVector3& normal, float distance, int child) {
    BodyRecord* r = recordOf(object);
    hit.point = toVec(point);
    hit.normal = glm::normalize(toVec(normal));
    hit.distance = distance;
    Collider* c = nullptr;
    GameObject* o = nullptr;
    Rigidbody* rb = nullptr;
    if (r) {
        // The child index is looked up in `shapes`, so that list must keep the order in which
        // children were added to the compound. When no child is known, the first shape's collider
        // stands for the body, then the first listed collider.
        if (child >= 0 && r->compound && child < int(r->shapes.size()))
            c = r->shapes[std::size_t(child)]->collider;
        if (!c && !r->shapes.empty()) c = r->shapes.front()->collider;
        if (!c && !r->colliders.empty()) c = r->colliders.front();
        o = c ? &c->gameObject() : r->objectRef.get();
        // A trigger's `rigidbody` is only its carrier, so it is not reported as the body that was
        // hit.
        if (!r->trigger) rb = r->rigidbody;
    }
    // A record reused frame after frame mostly names the same things again; leaving equal
    // handles alone spares their shared counters.
    if (hit.collider.get() != c) hit.collider = c;
    if (hit.object.get() != o) hit.object = o;
    if (hit.rigidbody.get() != rb) hit.rigidbody = rb;
}

}  // namespace

bool QueryFilter::accepts(const btCollisionObject* object) const {
    if (object == exclude) return false;
    const BodyRecord* r = recordOf(object);
    // An object without a record has no layer to test, so it is accepted whatever the mask says.
    if (!r) return true;
    // A placeholder stands in for a body without solid colliders, so there is nothing real for a
    // ray to hit.
    if (r->placeholder) return false;
    // Unlike `exclude`, which passes a single collision object, this also passes the triggers that
    // the body carries.
    if (excludeBody && r->rigidbody == excludeBody) return false;
    // With a mask of binary 101, layers 0 and 2 are accepted and layer 1 is refused.
    if (!((layerMask >> r->layer) & 1u)) return false;
    return triggers || !r->trigger;
}

const btCollisionObject* closestRay(btCollisionWorld& world, const btVector3& from,
                                    const btVector3& to, const QueryFilter& filter,
                                    btVector3& point, btVector3& normal, btScalar& fraction,
                                    int& childIndex) {
    RayCallback cb(from, to, filter);
    world.rayTest(from, to, cb);
    // The output arguments are written only on a hit; on a miss they keep the caller's values.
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
    // The length limit keeps the division below from blowing up, and an infinite distance would
    // put the ray's end at infinity. Only a non-finite origin or direction is logged; a zero
    // direction or distance is a quiet miss.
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
    // The direction was normalized, so the fraction times `maxDistance` is the distance: 0.3 of a
    // 50 unit ray is 15.
    fillHit(hit, object, point, normal, fraction * maxDistance, child);
    return true;
}

std::uint32_t PhysicsWorld::raycastParallel(std::span<const Vec3> origins, Vec3 direction,
                                            float maxDistance, std::span<RaycastHit> hits,
                                            const Rigidbody* ignore, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    auto& impl = *m_impl;
    // Checked before anything is indexed: the packet's arrays have a fixed size, and `hits` needs
    // an entry for every origin, as it is indexed by ray number.
    if (origins.size() > std::size_t(RayPacket::kMax) || hits.size() < origins.size()) {
        impl.log("PhysicsWorld.raycastParallel: refused " + std::to_string(origins.size()) +
                 " rays with room for " + std::to_string(hits.size()) + " hits (at most " +
                 std::to_string(RayPacket::kMax) + " rays)");
        return 0;
    }
    bool finite = isFinite(direction);
    for (const Vec3& o : origins) finite = finite && isFinite(o);
    if (!finite) {
        impl.log("PhysicsWorld.raycastParallel: refused a non-finite origin or direction");
        return 0;
    }
    float len = glm::length(direction);
    if (origins.empty() || !std::isfinite(maxDistance) || len < 1e-9f || maxDistance <= 0) return 0;
    impl.resolve();

    RayPacket packet;
    packet.count = int(origins.size());
    const btVector3 along = toBt(direction / len * maxDistance);
    // Starts as an inverted box, so that the first ray's ends replace both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int i = 0; i < packet.count; ++i) {
        packet.from[i] = toBt(origins[std::size_t(i)]);
        packet.to[i] = packet.from[i] + along;
        for (int a = 0; a < 3; ++a) {
            // Taken from the whole segment and not from the unit direction, so crosses() measures
            // in the same 0..1 fractions as the closest hit. With an extent of 20 on x, a face 5
            // away is reached at 0.25. The large value stands for infinity on an axis along which
            // the ray does not move.
            packet.inverse[i][a] = along[a] == 0 ? BT_LARGE_FLOAT : 1 / along[a];
            packet.signs[i][a] = packet.inverse[i][a] < 0;
        }
        lo.setMin(packet.from[i]);
        lo.setMin(packet.to[i]);
        hi.setMax(packet.from[i]);
        hi.setMax(packet.to[i]);
    }
    packet.bounds = btDbvtVolume::FromMM(lo, hi);

    QueryFilter filter{layerMask, triggers == QueryTriggers::Collide, nullptr};
    filter.excludeBody = ignore;
    // One closest-hit record per ray; each narrows its ray as closer hits are found.
    std::optional<RayCallback> lanes[RayPacket::kMax];
    // The callbacks have no default constructor, hence the optionals, filled only for the rays in
    // use. They all refer to the one filter above.
    for (int i = 0; i < packet.count; ++i) lanes[i].emplace(packet.from[i], packet.to[i], filter);
    auto ray = [&](int i) -> RayCallback& { return *lanes[i]; };
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    toPose.setIdentity();

    auto leaf = [&](const btDbvtNode& node) {
        const btCollisionObject* object = objectOf(node);
        // The filter does not depend on the ray, so one test per object serves the whole packet.
        if (!filter.accepts(object)) return;
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        for (int i = 0; i < packet.count; ++i) {
            RayCallback& r = ray(i);
            // The limit shrinks as hits come in: once a ray has a hit at 0.4, a box it enters at
            // 0.6 is skipped without a shape test.
            if (!packet.crosses(i, proxy->m_aabbMin, proxy->m_aabbMax, r.m_closestHitFraction))
                continue;
            if (startsInside(*object, packet.from[i])) continue;
            fromPose.setOrigin(packet.from[i]);
            toPose.setOrigin(packet.to[i]);
            btCollisionWorld::rayTestSingle(
                fromPose, toPose, const_cast<btCollisionObject*>(object),
                object->getCollisionShape(), object->getWorldTransform(), r);
        }
    };
    // The stack belongs to the world and is reused to spare allocations, so two of these walks
    // must not run on one world at the same time.
    auto& stack = impl.walkStack;
    // Bullet's broadphase keeps recently moved objects in one tree and settled ones in another, so
    // both have to be walked.
    for (const btDbvt& tree : impl.broadphase->m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            // Dropping a node drops everything below it, since its box encloses its children. The
            // order of the walk does not affect the result, because each ray keeps its own closest
            // hit.
            if (!Intersect(node->volume, packet.bounds)) continue;
            if (node->isleaf()) {
                leaf(*node);
            } else {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            }
        }
    }

    std::uint32_t got = 0;
    for (int i = 0; i < packet.count; ++i) {
        const RayCallback& r = ray(i);
        // A ray that missed leaves both its bit and its entry in `hits` alone.
        if (!r.hasHit()) continue;
        got |= 1u << i;
        fillHit(hits[std::size_t(i)], r.m_collisionObject, r.m_hitPointWorld, r.m_hitNormalWorld,
                r.m_closestHitFraction * maxDistance, r.child);
    }
    return got;
}

bool PhysicsWorld::wheelRay(Vec3 from, Vec3 to, const Rigidbody& vehicle, WheelRayHit& hit,
                            WheelRayLayers layers) const {
    // Read directly and not through record(), which would call resolve() and could rebuild bodies
    // during the step.
    const BodyRecord* own = vehicle.m_record;
    if (!own || !own->body) return false;
    // What the body passes through (loose debris on its own layer) the wheels roll through too.
    const std::uint32_t mask =
        layers == WheelRayLayers::MetByBody ? layersMeeting(own->layer) : kAllLayers;
    // Excluding the single body object is enough here, because triggers are refused anyway.
    QueryFilter filter{mask, false, own->body.get()};
    btVector3 point, normal;
    btScalar fraction = 1;
    int child = -1;
    const btCollisionObject* object =
        closestRay(*m_impl->world, toBt(from), toBt(to), filter, point, normal, fraction, child);
    if (!object) return false;
    const btRigidBody* body = btRigidBody::upcast(object);
    // Bullet can flag an object as having no contact response, which means nothing can rest on it;
    // when the closest hit is such an object, the result is false.
    if (!body || !body->hasContactResponse()) return false;
    hit.point = toVec(point);
    hit.normal = toVec(normal.normalized());
    hit.fraction = fraction;
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, maxDistance, ignored, layerMask, triggers);
}

}  // namespace engine
