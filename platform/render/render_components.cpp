/*
 * Ties each component type to the name scene files use for it, so changing a string here breaks
 * the scenes that already name it.
 */
#include "platform/render/render_components.h"

#include "platform/core/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/skid_marks.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<ParticleEmitter>("ParticleEmitter");
    registry.add<SkidMarks>("SkidMarks");
}

}  // namespace engine
