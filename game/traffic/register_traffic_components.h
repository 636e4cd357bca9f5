#pragma once

#include "platform/core/component_registry.h"

namespace game {

// "WayPointsDriver".
void registerTrafficComponents(engine::ComponentRegistry& registry);

}  // namespace game
