#pragma once

#include "game/settings/game_settings.h"
#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The settings panel, on the panel's own object (shown from the main menu and from the pause
// panel): two volume sliders heard while they move, and buttons that step through the
// choices, each change saved and put into effect at once. The reset of saved progress asks
// first, in `resetDialog`.
class SettingsPanel : public Component {
  public:
    // Real seconds between saves of a volume while its slider moves; the panel's closing
    // saves the last value.
    static constexpr float kVolumeSaveInterval = 0.25f;

    Ref<Slider> soundSlider;
    Ref<Slider> musicSlider;
    Ref<Text> qualityText;
    Ref<Text> frameCapText;
    Ref<Text> controlsText;
    Ref<Text> leftHandedText;
    Ref<Text> ghostText;
    Ref<GameObject> resetDialog;
    // The scene loaded after a reset, so every panel reads the fresh progress; empty: the
    // current one.
    std::string sceneAfterReset;
    AudioClip click;

    static void describe(ComponentTable<SettingsPanel>& t);

    void NextQuality();
    void NextFrameCap();
    void NextControls();
    void ToggleLeftHanded();
    void ToggleGhost();
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void Close();

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

    const GameSettings& current() const { return m_settings; }

  private:
    void changed();
    void showCaptions();
    void saveVolumes();

    GameSettings m_settings;
    bool m_volumesUnsaved = false;
    float m_sinceVolumeSave = 0;
};

}  // namespace game
