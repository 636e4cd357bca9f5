#pragma once

#include "platform/core/component_registry.h"

namespace game {

// The menus' components and the menu widgets, by the names scene files use.
void registerMenuComponents(engine::ComponentRegistry& registry);

}  // namespace game
