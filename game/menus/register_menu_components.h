/*
 * Declares the call that enters the menus' component types in a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerMenuComponents(engine::ComponentRegistry& registry);

}  // namespace game
