#pragma once

#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

using namespace engine;

// The carousel look of a scrolling row of buttons: every physics step each button eases towards
// full size near the centre marker, a smaller size in the ring beside it, and a small fixed size
// further out. Scrolling itself is the scroll view's.
class ScrollRectSnap : public Component {
  public:
    std::vector<Ref<Button>> btn;
    Ref<RectTransform> center;  // only its world x is used
    float width = 1;            // scale at the centre
    float Height = 1;
    float speed = 10;             // easing rate of the two inner rings, per second
    std::vector<float> distance;  // each button's last offset: centre x minus button x
    Vec2 oldSize{0, 0};           // working values of the step
    Vec2 userSize{0, 0};

    static void describe(ComponentTable<ScrollRectSnap>& t);

    void onStart() override;
    void onPhysicsStep() override;

    // The scale a button takes in one step of `dt` seconds at offset `d` from the centre.
    Vec2 nextScale(float d, Vec2 current, float dt);
};

}  // namespace game
