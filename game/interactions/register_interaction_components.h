#pragma once

#include "platform/core/component_registry.h"

namespace game {

// "Force", "ForceValue", "LookAtCheckPoint", "SmoothFollowArrow", "NextPosition",
// "FollowTarget", "GetPoints", "items", "MeshDamage".
void registerInteractionComponents(engine::ComponentRegistry& registry);

}  // namespace game
