#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace bench {

// The crowd scene's boxes in a bare Bullet world, for the rays to be compared against: one
// Bullet object per box collider (static boxes, trigger volumes, and each vehicle's kinematic
// body with its box under the collider's offset, as our layer builds them), the same number of
// bodies as our layer's world.
class BareRayWorld {
  public:
    explicit BareRayWorld(engine::Scene& scene);
    ~BareRayWorld();

    int bodyCount() const;
    // Puts the vehicles' bodies where their objects are and steps the world, so that its
    // broadphase sees what our layer's sees.
    void follow();
    // The traffic's rays of this frame: three from each vehicle, as the vehicles cast them.
    void aim();
    // Casts the aimed rays with plain closest-hit ray tests that pass through the caster's own
    // body and trigger volumes; returns how many hit.
    int cast();
    const std::vector<engine::Vec3>& origins() const;
    const std::vector<engine::Vec3>& directions() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace bench
