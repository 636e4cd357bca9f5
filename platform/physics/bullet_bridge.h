#pragma once

// What the vehicle package needs of the Bullet side, its drive controller being Bullet's
// raycast vehicle: a moving body's Bullet body, the actions stepped with the world, and the
// conversions. The world itself stays inside the physics facility; wheel rays go through
// PhysicsWorld::wheelRay.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <functional>

#include "platform/core/math.h"

class btActionInterface;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The Rigidbody's Bullet body, built now if it is still pending; null when it has none.
btRigidBody* bulletBody(PhysicsWorld& world, Rigidbody& body);
// An action (a vehicle) that the world updates in each of its steps, until it is removed.
void addAction(PhysicsWorld& world, btActionInterface& action);
void removeAction(PhysicsWorld& world, btActionInterface& action);
// `gone` runs when that body is destroyed; returns an id for unwatchBody.
int watchBody(PhysicsWorld& world, const btRigidBody* body, std::function<void()> gone);
void unwatchBody(PhysicsWorld& world, int id);

}  // namespace engine
