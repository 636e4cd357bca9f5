#pragma once

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    static void describe(ComponentTable<SphereCollider>& t);
    float radius = 0.5f;  // local units; the largest axis of the object's scale applies
    ColliderKind kind() const override { return ColliderKind::Sphere; }
};

}  // namespace engine
