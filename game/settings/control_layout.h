#pragma once

#include <vector>

#include "game/settings/game_settings.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace engine {
class RectTransform;
}

namespace game {

using namespace engine;

// Arranges the on-screen driving controls as the player's settings say, at the level's start
// and whenever the settings change (also from the pause panel): the round buttons, or the split
// screen (steering on one half, pedals on the other); under tilt steering the steering
// controls go and the pedals stay. Left-handed swaps the sides of the `mirrored` groups, each
// keeping its own inside order, so the left arrow stays on the left of the right one.
class ControlLayout : public Component {
  public:
    Ref<GameObject> buttonsPad;
    Ref<GameObject> splitPad;
    std::vector<Ref<GameObject>> steering;  // hidden while the player steers by tilting
    std::vector<Ref<RectTransform>> mirrored;

    static void describe(ComponentTable<ControlLayout>& t);

    void onStart() override;
    void onUpdate() override;

  private:
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, position;
    };
    void arrange(ControlScheme layout, bool leftHanded);

    std::vector<Placement> m_original;
    int m_shownLayout = -1;
    int m_shownLeftHanded = -1;
};

}  // namespace game
