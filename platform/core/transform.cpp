/*
 * Keeps an object's local pose and converts it to and from world space through the owner's
 * parents. The world setters turn their argument into a local value and end in the local setters,
 * which call changed() to bump the version and, through listMoved(), enter the transform on its
 * scene's list. changed() touches this transform only, so moving a parent does not bump its
 * children's versions.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

Transform::Transform(GameObject& owner) : m_owner(owner), m_life(std::make_shared<Life>()) {
    m_life->target = this;
}

// Handles from lifeHandle() can outlive the transform; clearing the target lets their holders see
// that it is gone.
Transform::~Transform() { m_life->target = nullptr; }

void Transform::listMoved() {
    Scene* scene = m_owner.scene();
    // With no watching scene, m_listed stays false, so the next change asks again.
    if (!scene || !scene->m_watchMoves) return;
    m_listed = true;
    scene->m_moved.emplace_back(*this);
}

Transform* Transform::parent() const {
    GameObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return m_owner.childCount(); }

Transform* Transform::child(std::size_t index) const {
    GameObject* c = m_owner.child(index);
    return c ? &c->transform() : nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    m_localRotation = glm::normalize(q);
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    changed();
}

Mat4 Transform::localToWorld() const {
    // Applied right to left: scale, rotate, then move. With scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    Mat4 local = glm::translate(Mat4(1), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1), m_localScale);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // Undoes rotation(), which is parent times local: under a parent turned 90 degrees about an
    // axis, a world turn of 120 about it is stored as 30.
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::setPositionAndRotation(Vec3 world, Quat rotation) {
    setPosition(world);
    setRotation(rotation);
}

Vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
Vec3 Transform::localEulerAngles() const { return eulerFromQuat(m_localRotation); }
void Transform::setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kWorldUp; }

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 dir = worldPoint - position();
    // A point at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-9f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::lookAt(const Transform& target, Vec3 worldUp) {
    lookAt(target.position(), worldUp);
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = quatFromEuler(eulerDegrees);
    // The right-hand factor acts first, so q on the right turns about the object's own axes and q
    // on the left about the world's.
    setRotation(space == Space::Self ? rotation() * q : q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    Vec3 pos = position();
    // Turns the offset from the point: position (3,0,0) about (1,0,0) by 180 degrees around Y has
    // offset (2,0,0), which becomes (-2,0,0) and gives (-1,0,0).
    setPosition(point + q * (pos - point));
    setRotation(q * rotation());
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

// Uses rotation alone, so scale and position do not affect the result, unlike transformPoint().
Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }

}  // namespace engine
