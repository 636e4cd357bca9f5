#pragma once

#include <string>

#include "tools/levelgen/json_writer.h"

namespace levelgen {

// The settings panel "SettingsPanel" (hidden), a child of the root "Canvas": the sound and
// music sliders, the choices of picture quality, frame cap, control layout, left-handed
// controls and the ghost, and a back button. With `offerReset` also the reset of saved
// progress and its confirmation dialog; after a reset `sceneAfterReset` is loaded.
Json buildSettingsPanel(bool offerReset, const std::string& sceneAfterReset = "");

inline const char* const kSettingsPanelPath = "Canvas/SettingsPanel";

}  // namespace levelgen
