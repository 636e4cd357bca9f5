#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// Lamps, beams and road markers that only a night drive shows: its object's children are
// hidden in the scene, and at start they are shown when the saved lighting mode is night.
// Day drives then draw and pay for none of them.
class NightLights : public Component {
  public:
    static void describe(ComponentTable<NightLights>& t);
    void onStart() override;
};

}  // namespace game
