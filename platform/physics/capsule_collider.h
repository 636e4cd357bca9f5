#pragma once

#include <cstdint>

#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    static void describe(ComponentTable<CapsuleCollider>& t);
    float radius = 0.5f;
    float height = 2.0f;         // end to end, caps included, local units
    std::int32_t direction = 1;  // the long axis: 0 x, 1 y, 2 z
    ColliderKind kind() const override { return ColliderKind::Capsule; }
};

}  // namespace engine
