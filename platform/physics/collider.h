#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"
#include "platform/physics/physics_layers.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// The shape an object takes in the physics scene. A collider on an object with a Rigidbody
// (on itself or an ancestor) moves with that body; without one it is static, and follows its
// object when code moves it. A trigger volume reports entries and pushes nothing. Colliders of
// hidden objects take no part. Sizes are in the object's local units (its scale applies).
class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // local offset of the shape from the object's origin
    std::int32_t layer = kDefaultLayer;

    virtual ColliderKind kind() const = 0;
    // Rebuilds the shape from the current fields (and mesh) before the next step or query.
    void rebuild();

    void onEnable() override;
    void onDisable() override;

  protected:
    template <class C>
    static void describeCommon(ComponentTable<C>& t) {
        // Member pointers of the base, seen as members of C so the table can take them.
        bool C::*trigger = &Collider::isTrigger;
        Vec3 C::*offset = &Collider::center;
        std::int32_t C::*onLayer = &Collider::layer;
        t.field("isTrigger", trigger);
        t.field("center", offset);
        t.field("layer", onLayer);
    }

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* m_world = nullptr;
    BodyRecord* m_record = nullptr;
    std::uint32_t m_sequence = 0;
};

}  // namespace engine
