#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"

namespace game {

// A button's feedback clip, once, on the audio source of the component's own object; an object
// without one stays silent.
inline void playClick(const engine::Component& owner, const engine::AudioClip& clip) {
    if (auto* source = owner.getComponent<engine::AudioSource>()) source->playOneShot(clip);
}

}  // namespace game
