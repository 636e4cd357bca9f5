#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the component types of every facility and of the game, so that the game, the
// tools and the tests all know the same scene-file types.
void registerComponents(engine::ComponentRegistry& registry);

}  // namespace game
