#pragma once

#include "platform/core/component_table.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A window onto a larger `content` rectangle (a direct child) that a drag moves along the
// enabled axes. Its children are only drawn, and only reached by pointers, inside its own
// rectangle. With `clamped` the content's edges cannot be pulled inside the view; with
// `inertia` a flicked content coasts on after the finger lifts and slows down by
// `decelerationRate` per second (real time, so it coasts in a paused game too).
class ScrollView : public UiElement {
  public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    bool clamped = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second

    static void describe(ComponentTable<ScrollView>& t);

    // Moves the content by `deltaPixels` (window pixels; axes that are not enabled are
    // ignored), `pixelsPerUnit` being the window pixels of one reference pixel of the content.
    void scrollBy(Vec2 deltaPixels, float pixelsPerUnit, const ScreenRect& view);
    Vec2 velocity() const { return m_velocity; }  // window pixels per second

    bool catchesPointer() const override { return true; }
    void onDisable() override;

  private:
    friend class PointerDispatch;
    void dragged(Vec2 deltaPixels, float dt, float pixelsPerUnit, const ScreenRect& view);
    void coast(float dt, float pixelsPerUnit, const ScreenRect& view);

    Vec2 m_velocity{0, 0};
    bool m_dragging = false;
};

}  // namespace engine
