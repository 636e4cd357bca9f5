/*
 * Ties the renderer's four public settings to the names they go by in its component table.
 */
#include "platform/render/mesh_renderer.h"

namespace engine {

void MeshRenderer::describe(ComponentTable<MeshRenderer>& t) {
    t.field("material", &MeshRenderer::material);
    t.field("color", &MeshRenderer::color);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine
