#pragma once

#include "platform/core/component_table.h"
#include "platform/ui/ui_element.h"

namespace engine {

// What buttons and toggles share: whether they take presses, and their look while hovered by
// the mouse, held by a finger or not interactable. The look tints the Image on the same object.
class Selectable : public UiElement {
  public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};  // the mouse is over it
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};      // a finger holds it
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Held: at least one finger pressed it and is still on it. Updated at the start of each
    // frame's hooks from that frame's input.
    bool isHeld() const { return m_held; }
    bool isHovered() const { return m_hovered; }
    Color tint() const;

    bool catchesPointer() const override { return true; }
    void onDisable() override;

  protected:
    template <class C>
    static void describeSelectable(ComponentTable<C>& t) {
        t.field("interactable", static_cast<bool C::*>(&C::interactable));
        t.field("normalColor", static_cast<Color C::*>(&C::normalColor));
        t.field("highlightedColor", static_cast<Color C::*>(&C::highlightedColor));
        t.field("pressedColor", static_cast<Color C::*>(&C::pressedColor));
        t.field("disabledColor", static_cast<Color C::*>(&C::disabledColor));
    }

  private:
    friend class PointerDispatch;
    bool m_held = false;
    bool m_hovered = false;
};

}  // namespace engine
