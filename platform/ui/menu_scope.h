#pragma once

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/ref.h"

namespace engine {

class Button;
class UiElement;

// Marks a panel or dialog that the keyboard and a game controller can work: while it is the
// topmost one shown, the arrows, the d-pad or the stick move a visible focus among the
// buttons, toggles and sliders inside it, and Enter or A presses the focused one. Escape (also
// a controller's B) presses `back`: a dialog's close or "no" button, a panel's back button.
// Screens whose own component answers the back key leave `back` empty, so one key press
// never acts twice.
class MenuScope : public Component {
  public:
    Ref<Button> back;
    // Focused when the scope comes up; empty: the first widget in scene order.
    Ref<UiElement> first;

    static void describe(ComponentTable<MenuScope>& t);
};

}  // namespace engine
