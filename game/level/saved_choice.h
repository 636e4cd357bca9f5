#pragma once

#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace engine {
class AudioSource;
class Component;
}  // namespace engine

namespace game {

// A choice the menus saved (mode, vehicle, level) brought into the scene's range, first to
// last. The menus always save one in range; a store edited or left from an older build may
// not, and indexing with it would run past the scene's arrays: such a value is logged and the
// nearest end taken (`fallback` when the range is empty).
int savedChoice(engine::Component& reader, std::string_view key, int first, int last, int fallback);

// The drive's lighting by saved "Mode": the sky from `skies` and, as the own clip of `music`'s
// source, the music from `tunes`, one index for both so that a night sky never plays the day's
// music. Empty lists leave the scene's sky and clip.
void applySavedMode(engine::Component& reader, const std::vector<engine::Material>& skies,
                    const std::vector<engine::AudioClip>& tunes, engine::AudioSource* music);

}  // namespace game
