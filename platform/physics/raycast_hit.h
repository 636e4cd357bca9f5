#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What a ray cast hit. `object` is the scene object carrying the collider that was hit (not
// necessarily the one carrying the rigid body).
struct RaycastHit {
    Vec3 point{0, 0, 0};   // world position
    Vec3 normal{0, 0, 0};  // world direction of the surface, facing the ray's origin
    float distance = 0;    // units from the ray's origin
    Ref<Collider> collider;
    Ref<GameObject> object;
    Ref<Rigidbody> rigidbody;  // empty for static colliders
};

}  // namespace engine
