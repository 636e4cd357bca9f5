#pragma once

namespace engine {

class ComponentRegistry;

// "MeshFilter".
void registerMeshComponents(ComponentRegistry& registry);

}  // namespace engine
