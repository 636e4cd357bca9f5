#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// Turns its object from `from`'s orientation to `to`'s as game time since start passes.
class lerpcamera : public Component {
  public:
    Ref<Transform> from;
    Ref<Transform> to;
    float speed = 0.1f;  // fraction of the turn per second of game time since start

    static void describe(ComponentTable<lerpcamera>& t);
    void onUpdate() override;
};

}  // namespace game
