#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace engine {

class UiPainter;

// Where a widget is drawn this frame.
struct UiBox {
    ScreenRect rect;  // window pixels
    float scale = 1;  // window pixels per reference pixel (the screen's scale times the objects')
    Color tint{1, 1, 1, 1};  // the look of a button or toggle on the same object
};

// A widget of the screen's layer: drawn in scene order (later objects on top) inside the
// rectangle of its object's RectTransform, or of the nearest parent's when its object has none.
// Widgets on hidden objects, and disabled ones, are neither drawn nor reached by pointers.
class UiElement : public Component {
  public:
    // Whether a pointer that lands on this widget stops here instead of reaching what is
    // drawn behind it.
    virtual bool catchesPointer() const { return false; }
    virtual void paint(UiPainter&, const UiBox&) const {}
};

}  // namespace engine
