#pragma once

#include <string>

#include "tools/levelgen/json_writer.h"

namespace levelgen {

// The driving screen of "GamePlay" under one root "Canvas": the budget label, the countdown
// label, the driving controls (steer, accelerate, brake, pause, camera, lift), the pause panel,
// the failed-level picture, the result panel, the result screen's object and the loading
// overlay. `driver` is the path of the level driver's object, which the buttons call.
Json buildHud(const std::string& driver);

// Paths of the objects the level driver's fields point at.
namespace hud {
inline const char* const kTimeLabel = "Canvas/TimePanel/TimeLabel";
inline const char* const kGoText = "Canvas/GoText";
inline const char* const kControls = "Canvas/Controls";
inline const char* const kPauseMenu = "Canvas/PauseMenu";
inline const char* const kLevelFailed = "Canvas/LevelFailed";
inline const char* const kGameOverPanel = "Canvas/GameOverPanel";
inline const char* const kGameOverScript = "Canvas/GameOverScript";
inline const char* const kLoading = "Canvas/Loading";
inline const char* const kLoadingBar = "Canvas/Loading/LoadingBar";
inline const char* const kLoadingValue = "Canvas/Loading/LoadingValue";
}  // namespace hud

}  // namespace levelgen
