/*
 * Lets the player edit a working copy of the settings, m_settings, which is read from the store
 * each time the panel is enabled. Sliders are polled every frame: a moved one is applied at once
 * but saved at intervals, with m_volumesUnsaved marking what the store lacks. Buttons change one
 * field of the copy and go through changed(), which saves, applies and redraws the captions
 * together. The reset first writes a pending volume, then clears progress and loads a scene.
 */
#include "game/settings/settings_panel.h"

#include "game/level/saved_progress.h"
#include "game/menus/menu_click.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

namespace {

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void SettingsPanel::describe(ComponentTable<SettingsPanel>& t) {
    t.field("soundSlider", &SettingsPanel::soundSlider);
    t.field("musicSlider", &SettingsPanel::musicSlider);
    t.field("qualityText", &SettingsPanel::qualityText);
    t.field("frameCapText", &SettingsPanel::frameCapText);
    t.field("controlsText", &SettingsPanel::controlsText);
    t.field("leftHandedText", &SettingsPanel::leftHandedText);
    t.field("ghostText", &SettingsPanel::ghostText);
    t.field("resetDialog", &SettingsPanel::resetDialog);
    t.field("sceneAfterReset", &SettingsPanel::sceneAfterReset);
    t.field("click", &SettingsPanel::click);
    t.operation("NextQuality", &SettingsPanel::NextQuality);
    t.operation("NextFrameCap", &SettingsPanel::NextFrameCap);
    t.operation("NextControls", &SettingsPanel::NextControls);
    t.operation("ToggleLeftHanded", &SettingsPanel::ToggleLeftHanded);
    t.operation("ToggleGhost", &SettingsPanel::ToggleGhost);
    t.operation("AskReset", &SettingsPanel::AskReset);
    t.operation("ConfirmReset", &SettingsPanel::ConfirmReset);
    t.operation("CancelReset", &SettingsPanel::CancelReset);
    t.operation("Close", &SettingsPanel::Close);
}

// The sliders take the loaded values before the first poll; otherwise onUpdate would treat their
// old positions as changes by the player.
void SettingsPanel::onEnable() {
    m_settings = GameSettings::load(prefs());
    soundSlider->setNormalizedValue(m_settings.sound);
    musicSlider->setNormalizedValue(m_settings.music);
    m_volumesUnsaved = false;
    showCaptions();
}

void SettingsPanel::onDisable() { saveVolumes(); }

void SettingsPanel::onUpdate() {
    float sound = soundSlider->normalizedValue();
    float music = musicSlider->normalizedValue();
    if (sound != m_settings.sound || music != m_settings.music) {
        m_settings.sound = sound;
        m_settings.music = music;
        m_settings.apply(engine());
        m_volumesUnsaved = true;
    }
    // Unscaled time keeps running when timeScale is 0. The count also grows while nothing is
    // pending, so the first movement after a quiet spell is saved in that same frame, and further
    // ones at most every quarter second.
    m_sinceVolumeSave += time().unscaledDeltaTime;
    if (m_volumesUnsaved && m_sinceVolumeSave >= kVolumeSaveInterval) saveVolumes();
}

void SettingsPanel::saveVolumes() {
    if (!m_volumesUnsaved) return;
    prefs().setFloat(saved::kSettingsSound, m_settings.sound);
    prefs().setFloat(saved::kSettingsMusic, m_settings.music);
    m_volumesUnsaved = false;
    m_sinceVolumeSave = 0;
}

// Shared ending of the step and toggle buttons, called once the field has its new value. The full
// save counts as covering the volumes, so the pending flag is dropped.
void SettingsPanel::changed() {
    playClick(*this, click);
    m_settings.save(prefs());
    m_volumesUnsaved = false;
    m_settings.apply(engine());
    showCaptions();
}

void SettingsPanel::showCaptions() {
    qualityText->setText("GRAPHICS: " + qualityCaption(m_settings));
    frameCapText->setText("FRAME CAP: " + frameCapCaption(m_settings.frameCap));
    controlsText->setText("CONTROLS: " + controlsCaption(m_settings.controls));
    // One side must be a std::string, as + cannot join two char pointers.
    leftHandedText->setText(std::string("LEFT-HANDED: ") + onOff(m_settings.leftHanded));
    ghostText->setText(std::string("GHOST: ") + onOff(m_settings.ghost));
}

void SettingsPanel::NextQuality() {
    // Wraps from High to Auto: (3 + 1) % 4 = 0.
    m_settings.quality = static_cast<QualityChoice>((static_cast<int>(m_settings.quality) + 1) % 4);
    changed();
}

void SettingsPanel::NextFrameCap() {
    // Steps 60, 0 (unlimited), 30, 60; a value other than 30 or 60 goes to 30.
    m_settings.frameCap = m_settings.frameCap == 30 ? 60 : (m_settings.frameCap == 60 ? 0 : 30);
    changed();
}

void SettingsPanel::NextControls() {
    // Tilt only where the device reports its orientation.
    const auto* input = engine().service<Input>();
    // Without tilt the modulus is 2, so a stored Tilt still leads to a valid layout: (2 + 1) % 2 =
    // 1, Split.
    int layouts = input && input->tiltAvailable() ? 3 : 2;
    m_settings.controls =
        static_cast<ControlScheme>((static_cast<int>(m_settings.controls) + 1) % layouts);
    changed();
}

void SettingsPanel::ToggleLeftHanded() {
    m_settings.leftHanded = !m_settings.leftHanded;
    changed();
}

void SettingsPanel::ToggleGhost() {
    m_settings.ghost = !m_settings.ghost;
    changed();
}

void SettingsPanel::AskReset() {
    playClick(*this, click);
    resetDialog->setActive(true);
}

void SettingsPanel::CancelReset() {
    playClick(*this, click);
    resetDialog->setActive(false);
}

void SettingsPanel::ConfirmReset() {
    playClick(*this, click);
    // Must come before the reset, which keeps the settings: a volume still waiting for its
    // interval reaches the store first.
    saveVolumes();
    resetProgress(prefs());
    log().write("Saved progress reset");
    // The time scale belongs to the engine, not the scene, so a game slowed or stopped under the
    // panel is set running before the load.
    engine().time().timeScale = 1;
    engine().scenes().load(sceneAfterReset.empty() ? engine().scene().name() : sceneAfterReset);
}

void SettingsPanel::Close() {
    playClick(*this, click);
    // Disabling the object leads to onDisable, which saves a pending volume.
    gameObject().setActive(false);
}

}  // namespace game
