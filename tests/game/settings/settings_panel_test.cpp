/*
 * Drives the settings panel in a small scene and checks three things after each action: the stored
 * value, the text on screen and the engine's live state. A test seeds the store, opens the panel
 * and then presses its methods or moves its sliders. Choices are saved on the press itself, while
 * volumes are heard first and written later, so the volume test counts frames.
 */
#include "game/settings/settings_panel.h"

#include <gtest/gtest.h>

#include "game/level/saved_progress.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/game/settings/settings_world.h"

namespace game::testing {
namespace {

// The panel starts inactive so that a test can write to the store before the panel first runs. Its
// fields name their targets by scene path, so renaming a child here means changing its path too.
const char* kScene = R"([
  {"name": "Panel", "active": false, "components": [
    {"type": "SettingsPanel", "soundSlider": "Panel/Sound", "musicSlider": "Panel/Music",
     "qualityText": "Panel/Quality", "frameCapText": "Panel/FrameCap",
     "controlsText": "Panel/Controls", "leftHandedText": "Panel/LeftHanded",
     "ghostText": "Panel/Ghost"}],
   "children": [
    {"name": "Sound", "components": [{"type": "Slider", "interactable": true}]},
    {"name": "Music", "components": [{"type": "Slider", "interactable": true}]},
    {"name": "Quality", "components": [{"type": "Text"}]},
    {"name": "FrameCap", "components": [{"type": "Text"}]},
    {"name": "Controls", "components": [{"type": "Text"}]},
    {"name": "LeftHanded", "components": [{"type": "Text"}]},
    {"name": "Ghost", "components": [{"type": "Text"}]}]}
])";

class SettingsPanelTest : public SettingsWorld {
  protected:
    void SetUp() override { load(kScene); }
    // Activates the panel and runs one frame, after which its captions and sliders show the stored
    // settings. Anything a test wants shown at opening must be in the store before this call.
    SettingsPanel& open() {
        object("Panel").setActive(true);
        frame();
        return component<SettingsPanel>("Panel");
    }
    std::string text(const char* path) { return component<engine::Text>(path).text; }
};

TEST_F(SettingsPanelTest, EachChoiceStepsSavesAndTakesEffectAtOnce) {
    prefs->setInt(saved::kSettingsQualityAuto, 2);
    SettingsPanel& panel = open();
    EXPECT_EQ(text("Panel/Quality"), "GRAPHICS: AUTO (MEDIUM)");
    EXPECT_EQ(text("Panel/Ghost"), "GHOST: OFF");
    struct Step {
        void (SettingsPanel::*press)();
        std::string_view key;
        int saved;
        const char* path;
        const char* caption;
    };
    // The steps share one panel, and each goes on from where the one before it stopped, so their
    // order matters. Quality goes from auto (0) to 1 and 2; the frame cap goes from its default 60
    // to 0, then 30.
    const Step steps[] = {
        {&SettingsPanel::NextQuality, saved::kSettingsQuality, 1, "Panel/Quality", "GRAPHICS: LOW"},
        {&SettingsPanel::NextQuality, saved::kSettingsQuality, 2, "Panel/Quality",
         "GRAPHICS: MEDIUM"},
        {&SettingsPanel::NextFrameCap, saved::kSettingsFrameCap, 0, "Panel/FrameCap",
         "FRAME CAP: UNLIMITED"},
        {&SettingsPanel::NextFrameCap, saved::kSettingsFrameCap, 30, "Panel/FrameCap",
         "FRAME CAP: 30 FPS"},
        // No tilt on a desktop: buttons, split, buttons.
        {&SettingsPanel::NextControls, saved::kSettingsControls, 1, "Panel/Controls",
         "CONTROLS: SPLIT"},
        {&SettingsPanel::NextControls, saved::kSettingsControls, 0, "Panel/Controls",
         "CONTROLS: BUTTONS"},
        {&SettingsPanel::ToggleLeftHanded, saved::kSettingsLeftHanded, 1, "Panel/LeftHanded",
         "LEFT-HANDED: ON"},
        {&SettingsPanel::ToggleGhost, saved::kSettingsGhost, 1, "Panel/Ghost", "GHOST: ON"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        (panel.*s.press)();
        // No frame runs between the press and these checks, so the press itself must both write
        // the key and refresh the caption.
        EXPECT_EQ(prefs->getInt(s.key), s.saved);
        EXPECT_EQ(text(s.path), s.caption);
    }
    EXPECT_EQ(render->settings().frameCap, 30);
    EXPECT_EQ(render->settings().shadowMapSize, 1024) << "medium";
    // Any reading makes tilt available, even a level 0. The controls stand at buttons after the
    // steps, so two presses pass split and reach tilt.
    input.setTilt(0);
    panel.NextControls();
    panel.NextControls();
    EXPECT_EQ(text("Panel/Controls"), "CONTROLS: TILT") << "where the device reports its tilt";
    EXPECT_TRUE(input.tiltSteering());
}

TEST_F(SettingsPanelTest, AVolumeIsHeardWhileItsSliderMovesAndSavedWhenItSettlesOrThePanelCloses) {
    prefs->setFloat(saved::kSettingsMusic, 0.5f);
    open();
    EXPECT_FLOAT_EQ(component<engine::Slider>("Panel/Music").value(), 0.5f);
    component<engine::Slider>("Panel/Sound").setValue(0.3f);
    frame();
    EXPECT_FLOAT_EQ(audio.soundVolume(), 0.3f) << "heard at once";
    // Nothing has been stored for the sound yet, so this reads the fallback. The new volume waits
    // in the panel until the slider has rested.
    EXPECT_FALSE(prefs->getFloat(saved::kSettingsSound) == 0.3f) << "not a write per frame";
    // Turns the interval from seconds into frames at 60 a second. The cast drops any fraction, and
    // the extra frame carries the count past the end: 0.5 seconds would give 31 frames.
    frame(static_cast<int>(SettingsPanel::kVolumeSaveInterval * 60) + 1);
    EXPECT_FLOAT_EQ(prefs->getFloat(saved::kSettingsSound), 0.3f);
    component<engine::Slider>("Panel/Music").setValue(0.9f);
    frame();
    // Only one frame has passed since the music slider moved, too few for the timed save, so the
    // 0.9 can only reach the store through Close.
    component<SettingsPanel>("Panel").Close();
    EXPECT_FLOAT_EQ(prefs->getFloat(saved::kSettingsMusic), 0.9f) << "closing saves the last";
    EXPECT_FALSE(object("Panel").activeSelf());
}

}  // namespace
}  // namespace game::testing
