/*
 * Registers a menu's two references under the names `back` and `first`.
 */
#include "platform/ui/menu_scope.h"

#include "platform/ui/button.h"
#include "platform/ui/ui_element.h"

namespace engine {

void MenuScope::describe(ComponentTable<MenuScope>& t) {
    t.field("back", &MenuScope::back);
    t.field("first", &MenuScope::first);
}

}  // namespace engine
