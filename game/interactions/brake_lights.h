#pragma once

#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class DriveController;
class MeshRenderer;
}  // namespace engine

namespace game {

using namespace engine;

// Lights the tail lamps up as brake lights while the vehicle brakes: the brake input, the
// handbrake, or the pedal held against the way the car is rolling (which the drive controller
// takes as braking until the car stands). The lamps wear `tailMaterial` otherwise. `car` is the
// drive controller read, this object's own when unset (the night glow behind the car sits on a
// child of its own).
class BrakeLights : public Component {
  public:
    Ref<engine::DriveController> car;
    std::vector<Ref<engine::MeshRenderer>> lamps;
    Material tailMaterial;
    Material brakeMaterial;
    float rollingSpeed = 0.5f;  // m/s below which a pedal against the motion drives, not brakes

    static void describe(ComponentTable<BrakeLights>& t);

    // Whether the lamps show the brakes now.
    bool braking() const { return m_braking; }

    void onStart() override;
    void onUpdate() override;

  private:
    bool brakesOn(const DriveController& drive) const;
    void show(bool braking);

    bool m_braking = false;
};

}  // namespace game
