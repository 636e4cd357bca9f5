#include "game/menus/register_menu_components.h"

#include "game/menus/placeholder_main_menu.h"
#include "game/menus/splash_controller.h"
#include "platform/core/component_registry.h"

namespace game {

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<SplashController>("SplashController");
    registry.add<PlaceholderMainMenu>("PlaceholderMainMenu");
}

}  // namespace game
