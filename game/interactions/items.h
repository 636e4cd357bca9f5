#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// A trigger volume that releases the footballs entering it: their bodies stop being
// kinematic, so they fall and roll. The balls keep their tag and can still score.
class items : public Component {
  public:
    void onTriggerEnter(GameObject& other) override;
};

}  // namespace game
