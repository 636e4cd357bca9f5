/*
 * Declares the one call that adds the ad components to a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void registerAdComponents(engine::ComponentRegistry& registry);

}  // namespace game
