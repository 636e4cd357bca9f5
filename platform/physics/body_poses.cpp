// Moving bodies and objects in step: code moves go to Bullet before a step, body moves come
// back after it.

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

bool finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

// Undoes objectPose: the body's origin is the centre of mass, so the object sits at minus the
// offset in the body's frame. With an offset of (0, -0.5, 0), an upright body at y = 1.5 puts its
// object at y = 2. The new stamp keeps pushPose from taking this write for a move by code.
void placeObject(BodyRecord& r, const btTransform& bodyPose) {
    btTransform com;
    com.setIdentity();
    com.setOrigin(toBt(-r.comOffset));
    btTransform t = bodyPose * com;
    r.object->transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    r.stamp = stampOf(*r.object);
}

// A changed centre of mass is not covered here: it shifts the shapes and needs a full build, which
// pushPoses handles first.
bool propsChanged(const BodyRecord& r) {
    const Rigidbody* rb = r.rigidbody;
    return rb && (rb->mass != r.appliedMass || rb->isKinematic != r.appliedKinematic ||
                  rb->freezeRotation != r.appliedFreeze || rb->useGravity != r.appliedGravity ||
                  rb->drag != r.appliedDrag || rb->angularDrag != r.appliedAngularDrag);
}

}  // namespace

// Returns true when the object's pose, or a rebuild for a new scale, reached the body. An
// unchanged stamp means neither the object nor a parent was written since the last sync.
bool PhysicsWorldImpl::pushPose(BodyRecord& r, float dt) {
    btRigidBody& b = *r.body;
    PoseStamp now = stampOf(*r.object);
    if (now == r.stamp) return false;
    btTransform pose = objectPose(r);
    if (!finite(pose)) {
        log("PhysicsWorld: refused a non-finite position or rotation of " + r.object->path() +
            "; it stays where its body is");
        // Writes the body's pose over the bad one and renews the stamp, so one bad write is
        // reported once.
        placeObject(r, b.getWorldTransform());
        return false;
    }
    r.stamp = now;
    Vec3 scale = lossyScale(*r.object);
    // The shapes were made for the old scale, so a new one needs a rebuild. build also sets the
    // pose and the activation.
    if (glm::any(glm::greaterThan(glm::abs(scale - r.builtScale), Vec3(1e-5f)))) {
        build(r);
        return true;
    }
    if (r.dynamic()) {
        b.setWorldTransform(pose);
        // Setting both poses makes this a jump, not motion to interpolate. Waking the body matters
        // too, since writeBack passes over sleeping ones.
        b.setInterpolationWorldTransform(pose);
        b.activate(true);
        // A body that fell below the floor comes back once code moves its object.
        if (r.fell) {
            r.fell = false;
            addToWorld(r);
        }
    } else if (r.rigidbody) {
        // Bullet derives the kinematic body's velocity from its last two poses.
        b.setWorldTransform(pose);
    } else {
        b.setWorldTransform(pose);
        b.setInterpolationWorldTransform(pose);
        if (r.inWorld) world->updateSingleAabb(&b);
    }
    (void)dt;
    return true;
}

// Moving an object moves all its descendants, so the whole subtree is marked. One object can have
// several records, such as a body and a trigger.
void PhysicsWorldImpl::markUnder(const GameObject& object) {
    for (auto [it, end] = byObject.equal_range(&object); it != end; ++it)
        it->second->written = true;
    for (std::size_t i = 0; i < object.childCount(); ++i) markUnder(*object.child(i));
}

void PhysicsWorldImpl::markWritten() {
    engine.scene().takeMoved(moved);
    // A transform destroyed since it was written gives null here and is passed over.
    for (const Ref<Transform>& ref : moved)
        if (const Transform* t = ref.get()) markUnder(t->gameObject());
    moved.clear();
}

void PhysicsWorldImpl::pushPoses(float dt) {
    // A level holds thousands of still colliders that code never moves; each is looked at only
    // when a transform at or above it was written, not at every step.
    markWritten();
    for (std::size_t i = 0; i < records.size(); ++i) {
        BodyRecord& r = *records[i];
        if (!r.body) continue;
        if (!r.rigidbody) {
            // Still: no velocity, and the pose before the step is the pose it has.
            if (!r.written) continue;
            r.written = false;
            pushPose(r, dt);
            r.preTransform = r.body->getWorldTransform();
            continue;
        }
        // Shapes are placed relative to the centre of mass, so a new one means a rebuild. A
        // non-finite value is left out: build would put zero in its place, and the two would
        // differ again at every step.
        if (r.rigidbody && !r.trigger && isFinite(r.rigidbody->centerOfMass) &&
            r.rigidbody->centerOfMass != r.comOffset) {
            build(r);
        }
        if (r.rigidbody && !r.trigger && propsChanged(r)) {
            bool was = r.inWorld;
            // Read before applyProps overwrites it with the new setting.
            bool wasDynamic = r.appliedKinematic == false;
            // Bullet sorts a body as static or not when it is added, so the flags change while it
            // is outside. `was` keeps a fallen body from slipping back in.
            removeFromWorld(r);
            applyProps(r);
            if (!wasDynamic && r.dynamic()) {
                // Released from kinematic: falls from where it stands, at rest.
                r.body->setLinearVelocity(btVector3(0, 0, 0));
                r.body->setAngularVelocity(btVector3(0, 0, 0));
            }
            if (was) addToWorld(r);
        }
        pushPose(r, dt);
        btRigidBody& b = *r.body;
        if (r.dynamic()) {
            r.preVelocity = toVec(b.getLinearVelocity());
        } else if (r.rigidbody && dt > 0) {
            // pushPose left the interpolation pose of a kinematic body where it was, so the
            // difference is this step's move: 0.1 units in 0.02 seconds is 5 units per second.
            r.preVelocity = toVec(b.getWorldTransform().getOrigin() -
                                  b.getInterpolationWorldTransform().getOrigin()) /
                            dt;
        } else {
            r.preVelocity = Vec3(0);
        }
        r.preTransform = b.getWorldTransform();
    }
}

void PhysicsWorldImpl::writeBack() {
    for (std::size_t i = 0; i < records.size(); ++i) {
        BodyRecord& r = *records[i];
        // Sleeping bodies have not moved, so their objects keep their transforms and stamps.
        if (!r.inWorld || !r.dynamic() || !r.body->isActive()) continue;
        const btTransform& pose = r.body->getWorldTransform();
        if (!finite(pose)) continue;  // cannot happen while inputs are checked; never spread it
        placeObject(r, pose);
        // The object stays where it was last placed. The velocities are cleared so that the body
        // starts at rest if code brings it back.
        if (pose.getOrigin().y() < owner.floorY && !r.fell) {
            std::ostringstream line;
            line << "PhysicsWorld: " << r.object->path()
                 << " fell below the floor (y = " << pose.getOrigin().y() << ", floor "
                 << owner.floorY << ") and leaves the simulation";
            log(line.str());
            removeFromWorld(r);
            r.body->setLinearVelocity(btVector3(0, 0, 0));
            r.body->setAngularVelocity(btVector3(0, 0, 0));
            r.fell = true;
        }
    }
}

// How far the clock has run past the simulated time, as a share of one step. With steps of 0.02, a
// clock 0.01 ahead gives 0.5. The clamp covers a clock that is behind or more than a step ahead.
float PhysicsWorld::stepFraction() const {
    const auto& impl = *m_impl;
    const double step = impl.engine.time().fixedDeltaTime;
    const double ahead = impl.engine.time().time - impl.madeAt - impl.stepped;
    return step > 0 ? float(std::clamp(ahead / step, 0.0, 1.0)) : 0.0f;
}

// Gives, for each awake dynamic body, the matrix that takes its simulated pose to one blended
// between the last two steps. The returned list is refilled by the next call, so copy what has to
// last.
const std::vector<DrawnPoses::Offset>& PhysicsWorld::drawnOffsets() {
    auto& impl = *m_impl;
    impl.drawn.clear();
    const btScalar t = stepFraction();
    for (const auto& record : impl.records) {
        const BodyRecord& r = *record;
        if (!r.inWorld || !r.dynamic() || !r.object || !r.body->isActive()) continue;
        if (stampOf(*r.object) != r.stamp) continue;  // moved by code since the step
        const btTransform& now = r.body->getWorldTransform();
        const btTransform& before = r.preTransform;
        btTransform drawn(before.getRotation().slerp(now.getRotation(), t),
                          before.getOrigin().lerp(now.getOrigin(), t));
        // Solves offset * now = drawn, so the matrix applies on the left, in world space.
        const btTransform offset = drawn * now.inverse();
        // Offsets too small to see are dropped. The absolute value is needed because a quaternion
        // and its negative are the same rotation.
        if (offset.getOrigin().length2() < 1e-12f &&
            std::abs(offset.getRotation().getW()) > 1 - 1e-9f)
            continue;
        Mat4 m;
        // Bullet writes the matrix column by column, which is how glm stores it.
        offset.getOpenGLMatrix(glm::value_ptr(m));
        impl.drawn.push_back({r.object, m});
    }
    return impl.drawn;
}

}  // namespace engine
