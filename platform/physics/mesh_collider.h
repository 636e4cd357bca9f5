#pragma once

#include "platform/physics/collider.h"

namespace engine {

// A collider built from the MeshFilter on its own object, from the mesh as it is when the
// collider is added (or rebuilt). On a static object it is the exact triangle mesh; on a
// moving body it is a reduced convex hull of the mesh, which is what moving bodies support and
// what rebuilds fast enough after a dent.
class MeshCollider : public Collider {
  public:
    static void describe(ComponentTable<MeshCollider>& t);
    ColliderKind kind() const override { return ColliderKind::Mesh; }
};

}  // namespace engine
