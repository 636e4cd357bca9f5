/*
 * Declares the single entry point that puts the level components into a registry.
 */
#pragma once

#include "platform/core/component_registry.h"

namespace game {

void registerLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game
