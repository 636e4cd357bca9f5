#pragma once

namespace engine {

class ComponentRegistry;

// Registers Camera and MeshRenderer for scene files.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
