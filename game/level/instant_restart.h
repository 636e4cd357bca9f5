#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// The player's quick retry: R, or a controller's Y, starts the level again at once, in the
// same frame's end, without the loading bar, from driving, the pause panel or the result
// panel alike. The restart button of the pause panel keeps its own loading bar.
class InstantRestart : public Component {
  public:
    static void describe(ComponentTable<InstantRestart>& t);

    void onUpdate() override;

  private:
    bool m_padHeld = true;  // a button still held from the scene before is no press
};

}  // namespace game
