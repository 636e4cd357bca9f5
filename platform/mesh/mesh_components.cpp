/*
 * Registers the MeshFilter component type under the name that the registry knows it by.
 */
#include "platform/mesh/mesh_components.h"

#include "platform/core/component_registry.h"
#include "platform/mesh/mesh_filter.h"

namespace engine {

void registerMeshComponents(ComponentRegistry& registry) { registry.add<MeshFilter>("MeshFilter"); }

}  // namespace engine
