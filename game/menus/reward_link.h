#pragma once

#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"
#include "platform/ui/binding.h"

namespace game {

using namespace engine;

// The ad service outlives every scene, so its reward event cannot point at a menu object in
// the scene file that holds it. This object lends it the menu's listeners while it is active
// (the garage's Givereward, say): added once when enabled, taken back when disabled, so every
// earned reward reaches each of them exactly once and never an object of a scene gone.
class RewardLink : public Component {
  public:
    std::vector<Binding> onReward;

    static void describe(ComponentTable<RewardLink>& t);

    void onEnable() override;
    void onDisable() override;

  private:
    bool m_lent = false;
};

}  // namespace game
