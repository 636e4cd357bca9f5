/*
 * Exposes the button's fields and a Click operation, so a binding elsewhere can click it like a
 * finger.
 */
#include "platform/ui/button.h"

namespace engine {

void Button::describe(ComponentTable<Button>& t) {
    describeSelectable(t);
    t.field("onClick", &Button::onClick);
    t.field("control", &Button::control);
    t.operation("Click", &Button::click);
}

void Button::click() { callBindings(engine(), *this, "onClick", onClick); }

}  // namespace engine
