#include "platform/render/render_components.h"

#include "platform/core/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
