#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// Settings kept beside the vehicle trigger handler. Nothing reads them yet: a pad's push is
// the handler's own ForcePulse.
class ForceValue : public Component {
  public:
    static Ref<ForceValue> instance;

    float speed = 0;

    static void describe(ComponentTable<ForceValue>& t);

    void onCreate() override;
};

}  // namespace game
