#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;

struct ContactPoint {
    Vec3 point;   // world position
    Vec3 normal;  // world direction, pointing from the other object towards this one
};

// What a collision entry hook receives: the other object, how fast the two closed on each
// other, and where they touch.
struct Collision {
    Ref<GameObject> other;
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
