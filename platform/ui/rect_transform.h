#pragma once

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace engine {

// The rectangle of a screen object, in reference pixels of a 1280×720 screen, laid out inside
// the rectangle of the nearest parent that has one (the whole screen for the others). The
// screen is scaled to the window by height by default (see UiSystem::setMatchWidthOrHeight),
// so a landscape window of any size shows the same layout, wider or narrower at the sides.
//
// Coordinates run from the top-left, +y down. Anchors are fractions of the parent rectangle:
// equal anchors pin the rectangle to one point of the parent, different ones stretch it.
// The object's own transform scale (x, y) scales the rectangle and its children about the
// pivot; the layout writes the object's transform position each frame (1 world unit = 100
// reference pixels, +y up, relative to the parent rectangle's pivot, or to the screen's
// bottom-left for a rectangle without one), so world positions of screen objects can be
// compared as for any other object.
class RectTransform : public Component {
  public:
    static constexpr float kReferencePixelsPerUnit = 100;

    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};  // fractions of this rectangle; scaling and `position` refer to it
    Vec2 position{0, 0};     // reference pixels from the anchors' point to the pivot
    Vec2 size{100, 100};     // reference pixels added to the span between the anchors

    static void describe(ComponentTable<RectTransform>& t);

    // As of the last layout (the start of this frame's hooks, or the end of the last frame).
    const ScreenRect& screenRect() const { return m_screen; }
    // This rectangle's width and height in reference pixels, before any scaling.
    Vec2 rectSize() const { return m_rectSize; }

  private:
    friend class UiLayout;
    friend class ScrollView;
    ScreenRect m_screen;
    Vec2 m_rectSize{0, 0};
};

}  // namespace engine
