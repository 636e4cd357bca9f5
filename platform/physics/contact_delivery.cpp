// Trigger and collision entries: the pairs that touch after a step, compared with the pairs
// that touched after the previous one.

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

namespace {

// Solid contacts count from this separation (metres); Bullet keeps resting contacts a hair
// apart.
constexpr btScalar kTouching = 0.01f;

std::uint64_t pairKey(const BodyRecord& a, const BodyRecord& b) {
    std::uint32_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    return (std::uint64_t(lo) << 32) | hi;
}

struct Touch {
    std::uint64_t key;
    BodyRecord* low;
    BodyRecord* high;
    const btPersistentManifold* manifold;  // null for a swept trigger hit
};

// Trigger volumes a fast body passed through during the step.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(const PhysicsWorldImpl& w, const BodyRecord& s) : world(w), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodyRecord* r =
            recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return r && r != &self && r->trigger && r->inWorld &&
               world.layersMeet(r->layer, self.layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (BodyRecord* r = recordOf(result.m_hitCollisionObject)) hits.push_back(r);
        return m_closestHitFraction;  // keep going: every volume on the way counts
    }
    const PhysicsWorldImpl& world;
    const BodyRecord& self;
    std::vector<BodyRecord*> hits;
};

struct Entry {
    bool trigger;
    Ref<GameObject> low;
    Ref<GameObject> high;
    Collision forLow;
    Collision forHigh;
};

}  // namespace

void PhysicsWorldImpl::gatherAndDeliver() {
    std::vector<Touch> touches;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        BodyRecord* a = recordOf(m->getBody0());
        BodyRecord* b = recordOf(m->getBody1());
        if (!a || !b || !a->inWorld || !b->inWorld) continue;
        const bool trigger = a->trigger || b->trigger;
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k) {
            btScalar d = m->getContactPoint(k).getDistance();
            touching = trigger ? d <= 0 : d <= kTouching;
        }
        if (!touching) continue;
        BodyRecord* lo = a->id < b->id ? a : b;
        touches.push_back({pairKey(*a, *b), lo, lo == a ? b : a, m});
    }
    // A body that moved more than about half its size in the step is swept, so that a thin
    // volume between two poses is not missed.
    for (std::size_t i = 0; i < records.size(); ++i) {
        BodyRecord& r = *records[i];
        if (!r.inWorld || !r.dynamic() || r.placeholder) continue;
        const btTransform& to = r.body->getWorldTransform();
        btScalar moved = (to.getOrigin() - r.preTransform.getOrigin()).length();
        float smallest = std::min({r.halfExtents.x, r.halfExtents.y, r.halfExtents.z});
        if (moved <= smallest) continue;
        btBoxShape box(toBt(glm::max(r.halfExtents, Vec3(0.01f))));
        btTransform centre;
        centre.setIdentity();
        centre.setOrigin(toBt(r.localCenter));
        TriggerSweep sweep(*this, r);
        world->convexSweepTest(&box, r.preTransform * centre, to * centre, sweep, 0);
        for (BodyRecord* t : sweep.hits) {
            BodyRecord* lo = t->id < r.id ? t : &r;
            touches.push_back({pairKey(r, *t), lo, lo == t ? &r : t, nullptr});
        }
    }
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.key < y.key; });

    std::vector<std::uint64_t> now;
    now.reserve(touches.size());
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < touches.size();) {
        std::size_t j = i;
        while (j < touches.size() && touches[j].key == touches[i].key) ++j;
        const Touch& t = touches[i];
        now.push_back(t.key);
        if (!std::binary_search(currentPairs.begin(), currentPairs.end(), t.key)) {
            Entry e;
            e.trigger = t.low->trigger || t.high->trigger;
            e.low = t.low->objectRef;
            e.high = t.high->objectRef;
            if (!e.trigger) {
                e.forLow.other = e.high;
                e.forHigh.other = e.low;
                e.forLow.relativeVelocity = t.high->preVelocity - t.low->preVelocity;
                e.forHigh.relativeVelocity = -e.forLow.relativeVelocity;
                for (std::size_t k = i; k < j; ++k) {
                    const btPersistentManifold* m = touches[k].manifold;
                    if (!m) continue;
                    const bool lowIsA = recordOf(m->getBody0()) == t.low;
                    for (int c = 0; c < m->getNumContacts(); ++c) {
                        const btManifoldPoint& p = m->getContactPoint(c);
                        Vec3 point =
                            toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                        // Bullet's normal points from B to A; ours from the other object to self.
                        Vec3 n = toVec(p.m_normalWorldOnB);
                        e.forLow.contacts.push_back({point, lowIsA ? n : -n});
                        e.forHigh.contacts.push_back({point, lowIsA ? -n : n});
                    }
                }
            }
            entries.push_back(std::move(e));
        }
        i = j;
    }
    currentPairs.swap(now);

    // Delivery runs game code, which may hide, destroy or add colliders; everything it needs was
    // copied above and each object is checked before its call.
    for (Entry& e : entries) {
        if (e.trigger) {
            if (e.low && e.high) engine.sendTriggerEnter(*e.low, *e.high);
            if (e.low && e.high) engine.sendTriggerEnter(*e.high, *e.low);
        } else {
            if (e.low && e.high) engine.sendCollisionEnter(*e.low, e.forLow);
            if (e.low && e.high) engine.sendCollisionEnter(*e.high, e.forHigh);
        }
    }
}

}  // namespace engine
