/*
 * Carries the player's settings between saved preferences and the running engine, and words them
 * for display. Loading brings stored values into their valid ranges, saving writes the fields back
 * as they stand, and applying pushes them to whichever of the audio, render and input services
 * exist. A separate reset clears progress in the same store and leaves the settings alone.
 */
#include "game/settings/game_settings.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "game/level/saved_progress.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"

namespace game {

namespace {

float volumeOf(const engine::Prefs& prefs, std::string_view key) {
    // A float key has no read with a fallback: absence is told from a stored 0 by the entries.
    for (const auto& e : prefs.entries())
        if (e.key == key) {
            // A value of another type or a non-finite number counts as full volume, like a missing
            // key. A stored 1.7 becomes 1, and a stored 0 stays silent.
            const float* v = std::get_if<float>(&e.value);
            return v && std::isfinite(*v) ? std::clamp(*v, 0.0f, 1.0f) : 1.0f;
        }
    return 1;
}

// Clamping before the cast keeps the choice within the four caption names: a stored 7 becomes 3,
// HIGH.
QualityChoice qualityOf(std::int32_t v) { return static_cast<QualityChoice>(std::clamp(v, 0, 3)); }

}  // namespace

GameSettings GameSettings::load(const engine::Prefs& prefs) {
    GameSettings s;
    s.sound = volumeOf(prefs, saved::kSettingsSound);
    s.music = volumeOf(prefs, saved::kSettingsMusic);
    s.quality = qualityOf(prefs.getInt(saved::kSettingsQuality));
    s.autoPicked = qualityOf(prefs.getInt(saved::kSettingsQualityAuto));
    int cap = prefs.getInt(saved::kSettingsFrameCap, saved::kSettingsFrameCapDefault);
    // Snaps to one of three caps: 40 becomes 30, 50 becomes 60, and 0 or less means no cap.
    s.frameCap = cap <= 0 ? 0 : (cap <= 45 ? 30 : 60);
    s.controls =
        static_cast<ControlScheme>(std::clamp(prefs.getInt(saved::kSettingsControls), 0, 2));
    s.leftHanded = prefs.getInt(saved::kSettingsLeftHanded) == 1;
    s.ghost = prefs.getInt(saved::kSettingsGhost) == 1;
    return s;
}

void GameSettings::save(engine::Prefs& prefs) const {
    prefs.setFloat(saved::kSettingsSound, sound);
    prefs.setFloat(saved::kSettingsMusic, music);
    prefs.setInt(saved::kSettingsQuality, static_cast<std::int32_t>(quality));
    // Auto here means that no tier has been picked yet, so a pick already stored is left as it is.
    if (autoPicked != QualityChoice::Auto)
        prefs.setInt(saved::kSettingsQualityAuto, static_cast<std::int32_t>(autoPicked));
    prefs.setInt(saved::kSettingsFrameCap, frameCap);
    prefs.setInt(saved::kSettingsControls, static_cast<std::int32_t>(controls));
    prefs.setInt(saved::kSettingsLeftHanded, leftHanded ? 1 : 0);
    prefs.setInt(saved::kSettingsGhost, ghost ? 1 : 0);
}

// The player's own choice wins, and under Auto the automatic pick stands in. If that is Auto too,
// the result is false and `out` is left untouched.
bool GameSettings::tier(engine::QualityTier& out) const {
    QualityChoice c = quality == QualityChoice::Auto ? autoPicked : quality;
    if (c == QualityChoice::Auto) return false;
    // Auto takes value 0 ahead of the tiers, hence the minus one: LOW is choice 1 and tier 0.
    out = static_cast<engine::QualityTier>(static_cast<int>(c) - 1);
    return true;
}

void GameSettings::apply(engine::Engine& engine) const {
    if (auto* audio = engine.service<engine::Audio>()) {
        audio->setSoundVolume(sound);
        audio->setMusicVolume(music);
    }
    if (auto* render = engine.service<engine::Render>()) {
        render->settings().frameCap = frameCap;
        engine::QualityTier t{};
        if (tier(t)) engine::applyQualityTier(render->settings(), t);
    }
    // Set for every scheme, so leaving tilt also switches tilt steering off.
    if (auto* input = engine.service<engine::Input>())
        input->setTiltSteering(controls == ControlScheme::Tilt);
}

std::string qualityCaption(const GameSettings& s) {
    static constexpr const char* kNames[] = {"AUTO", "LOW", "MEDIUM", "HIGH"};
    std::string text = kNames[static_cast<int>(s.quality)];
    // Auto with a medium pick reads "AUTO (MEDIUM)"; before any pick it is plain "AUTO".
    if (s.quality == QualityChoice::Auto && s.autoPicked != QualityChoice::Auto)
        text += std::string(" (") + kNames[static_cast<int>(s.autoPicked)] + ")";
    return text;
}

std::string frameCapCaption(int frameCap) {
    return frameCap == 0 ? "UNLIMITED" : std::to_string(frameCap) + " FPS";
}

std::string controlsCaption(ControlScheme layout) {
    switch (layout) {
        case ControlScheme::Buttons:
            return "BUTTONS";
        case ControlScheme::Split:
            return "SPLIT";
        case ControlScheme::Tilt:
            return "TILT";
    }
    return "BUTTONS";
}

void resetProgress(engine::Prefs& prefs) {
    for (const auto& e : prefs.entries()) {
        // Settings are spared by key prefix, so a new setting survives a reset only if its key
        // starts with "Settings".
        if (e.key.starts_with("Settings") || e.key == saved::kGDPRShown) continue;
        if (e.key == saved::kShowRateDialog) {
            prefs.setInt(e.key, saved::kShowRateDialogDefault);
        } else if (std::holds_alternative<std::int32_t>(e.value)) {
            // Entries are overwritten with the zero or empty value of their own type, not removed,
            // so their keys stay in the store.
            prefs.setInt(e.key, 0);
        } else if (std::holds_alternative<float>(e.value)) {
            prefs.setFloat(e.key, 0);
        } else {
            prefs.setString(e.key, "");
        }
    }
}

}  // namespace game
