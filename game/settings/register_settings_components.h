/*
 * Declares the settings registration; a by-reference parameter needs only the forward declaration.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerSettingsComponents(engine::ComponentRegistry& registry);

}  // namespace game
