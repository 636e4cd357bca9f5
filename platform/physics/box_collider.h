#pragma once

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    static void describe(ComponentTable<BoxCollider>& t);
    Vec3 size{1, 1, 1};  // full edge lengths, local units
    ColliderKind kind() const override { return ColliderKind::Box; }
};

}  // namespace engine
