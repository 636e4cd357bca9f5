#pragma once

#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/drive_controller.h"

namespace game {

using namespace engine;

// Lights a car's brake lamps while it brakes: each lamp's renderer takes the `lit` material
// and goes back to the one the scene gave it when the brake is let go. Braking is the brake
// pedal, the handbrake, or "back" pressed while the car still rolls forward (before it turns
// into reverse), as `car`'s drive controller has it.
class BrakeLights : public Component {
  public:
    Ref<DriveController> car;
    std::vector<Ref<MeshRenderer>> lamps;
    Material lit;

    static void describe(ComponentTable<BrakeLights>& t);
    void onStart() override;
    void onUpdate() override;

    bool braking() const { return m_braking; }

  private:
    std::vector<Material> m_unlit;  // each lamp's own material, in `lamps` order
    bool m_braking = false;
};

}  // namespace game
