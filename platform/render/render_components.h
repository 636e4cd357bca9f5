#pragma once

namespace engine {

class ComponentRegistry;

// Registers Camera, MeshRenderer, ParticleEmitter and SkidMarks for scene files.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
