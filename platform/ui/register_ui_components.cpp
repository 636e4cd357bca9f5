/*
 * Adds the UI component types to a registry, each under a fixed name string.
 */
#include "platform/ui/register_ui_components.h"

#include "platform/core/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/menu_scope.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace engine {

// The names are written out separately from the types, so renaming a class leaves its registered
// name as it was. MenuScope is registered along with the widgets.
void registerUiComponents(ComponentRegistry& registry) {
    registry.add<RectTransform>("RectTransform");
    registry.add<Text>("Text");
    registry.add<Image>("Image");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<Toggle>("Toggle");
    registry.add<ScrollView>("ScrollView");
    registry.add<EventTrigger>("EventTrigger");
    registry.add<MenuScope>("MenuScope");
}

}  // namespace engine
