#pragma once

namespace engine {

class ComponentRegistry;

// "AudioSource".
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine
