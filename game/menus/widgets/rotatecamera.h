#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// A turntable: faces the target's position once at start and then circles that point about
// the world's vertical axis at a constant rate, in game time.
class rotatecamera : public Component {
  public:
    Ref<Transform> target;
    float speedMod = 2;   // 20 degrees per second of game time per unit
    Vec3 point{0, 0, 0};  // the pivot, taken from the target once

    static void describe(ComponentTable<rotatecamera>& t);

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
