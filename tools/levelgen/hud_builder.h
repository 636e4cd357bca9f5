#pragma once

#include <string>

#include "tools/levelgen/json_writer.h"

namespace levelgen {

// The driving screen of "GamePlay" under one root "Canvas": the budget label, the coin counter,
// the bonus score and its hit feedback, the countdown label, the wrong-way banner, the driving
// controls (steer, accelerate, brake, pause, camera, lift), the pause panel, the failed-level
// picture, the result panel, the result screen's object and the loading overlay. `driver` is the
// path of the level driver's object, which the buttons call.
Json buildHud(const std::string& driver);

// Top right, under the small buttons: the coin counter (collected coins fly to it), the bonus
// score beside it, and the bonus hits' feedback below, at the paths the vehicle's handlers point at
// (hud::kCoinLabel, hud::kScoreLabel, hud::kPlus10 ...).
void addCoinAndScorePanels(Json& canvas);

// Paths of the objects the level driver's fields point at.
namespace hud {
inline const char* const kTimeLabel = "Canvas/TimePanel/TimeLabel";
inline const char* const kGoText = "Canvas/GoText";
inline const char* const kControls = "Canvas/Controls";
inline const char* const kPauseMenu = "Canvas/PauseMenu";
inline const char* const kLevelFailed = "Canvas/LevelFailed";
inline const char* const kWrongWay = "Canvas/WrongWay";
inline const char* const kGameOverPanel = "Canvas/GameOverPanel";
inline const char* const kGameOverScript = "Canvas/GameOverScript";
inline const char* const kLoading = "Canvas/Loading";
inline const char* const kLoadingBar = "Canvas/Loading/LoadingBar";
inline const char* const kLoadingValue = "Canvas/Loading/LoadingValue";
inline const char* const kCoinLabel = "Canvas/CoinPanel/CoinLabel";
inline const char* const kScoreLabel = "Canvas/ScorePanel/ScoreLabel";
inline const char* const kPlus10 = "Canvas/Feedback/Plus10";
inline const char* const kPlus20 = "Canvas/Feedback/Plus20";
inline const char* const kBonus = "Canvas/Feedback/Bonus";
inline const char* const kSpeedLabel = "Canvas/SpeedPanel/SpeedLabel";
inline const char* const kProgressFill = "Canvas/ProgressBar/Fill";
// Reference pixels from the top that hold the readouts and the small buttons; the split
// layout's touch halves begin below.
inline constexpr float kTopBand = 288;
}  // namespace hud

}  // namespace levelgen
