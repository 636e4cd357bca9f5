/*
 * Reads menu choices from the prefs and makes them usable as indices into the scene's lists.
 * applySavedMode gets its index through savedChoice, then hands the sky to the renderer and the
 * tune to the music source.
 */
#include "game/level/saved_choice.h"

#include <algorithm>
#include <string>

#include "game/level/saved_progress.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"

namespace game {

int savedChoice(engine::Component& reader, std::string_view key, int first, int last,
                int fallback) {
    const int stored = reader.prefs().getInt(key);
    if (stored >= first && stored <= last) return stored;
    // std::clamp needs first <= last, so an empty range takes the fallback. For 0 to 2, a stored 7
    // becomes 2 and -1 becomes 0.
    const int chosen = last < first ? fallback : std::clamp(stored, first, last);
    reader.log().write("Saved \"" + std::string(key) + "\" = " + std::to_string(stored) +
                       " is outside " + std::to_string(first) + " to " + std::to_string(last) +
                       "; using " + std::to_string(chosen));
    return chosen;
}

void applySavedMode(engine::Component& reader, const std::vector<engine::Material>& skies,
                    const std::vector<engine::AudioClip>& tunes, engine::AudioSource* music) {
    // The longer list sets the range, so each use checks its own list: with two skies and one
    // tune, mode 1 changes only the sky.
    const std::size_t modes = std::max(skies.size(), tunes.size());
    if (modes == 0) return;
    const auto mode = static_cast<std::size_t>(
        savedChoice(reader, saved::kMode, 0, static_cast<int>(modes) - 1, 0));
    if (auto* render = reader.engine().service<engine::Render>(); render && mode < skies.size())
        render->setSkybox(skies[mode]);
    if (music && mode < tunes.size()) music->clip = tunes[mode];
}

}  // namespace game
