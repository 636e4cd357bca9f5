#pragma once

#include <memory>

#include "platform/mesh/mesh_data.h"
#include "platform/vehicle/vehicle_profile.h"

namespace bench {

// The benchmark's world driven by bare Bullet calls: what our layer does per frame (move the
// traffic, cast its rays, step, find new trigger entries), written directly against Bullet.
class BareBulletWorld {
  public:
    BareBulletWorld(const engine::MeshData& track, const engine::MeshData& carBody,
                    const engine::VehicleProfile& car);
    ~BareBulletWorld();
    void frame();
    long triggerEntries() const;
    long rayHits() const;
    engine::Vec3 carPosition() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace bench
