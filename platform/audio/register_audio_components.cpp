/*
 * Puts AudioSource in the registry under the name that scene files give it.
 */
#include "platform/audio/register_audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component_registry.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
}

}  // namespace engine
