#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// A one-shot trigger: the first collider to enter hides it and adds 1 to the saved
// "NextTarget".
class NextPosition : public Component {
  public:
    void onTriggerEnter(GameObject& other) override;
};

}  // namespace game
