/*
 * Registers the settings components with the registry it is given, each under a string equal to
 * its class name; renaming a class leaves that string unchanged.
 */
#include "game/settings/register_settings_components.h"

#include "game/settings/control_layout.h"
#include "game/settings/settings_keeper.h"
#include "game/settings/settings_panel.h"
#include "platform/core/component_registry.h"

namespace game {

void registerSettingsComponents(engine::ComponentRegistry& registry) {
    registry.add<SettingsKeeper>("SettingsKeeper");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<ControlLayout>("ControlLayout");
}

}  // namespace game
