#pragma once

#include <string>

#include "platform/core/result.h"
#include "tools/levelgen/json_writer.h"

namespace levelgen {

// The result screen's content, one look in both scenes that present it: the result panel
// (crash, time-up and completion panels over a dark backdrop, and the rate-us dialog) and the
// object that carries the result screen's component, both under the scene's "Canvas", whose
// "Loading" overlay the component shows. In "GamePlay" both start hidden and the level driver
// shows them; the "Game Over" scene starts with them shown.
Json buildResultPanel(bool shown);
Json buildResultScript(bool shown);

// The whole "Game Over" scene: a camera, a plain backdrop, the result panel and its loading
// overlay. It reads nothing from the content folder.
Json buildGameOverScene();
engine::Result<std::string> generateGameOver(const std::string& contentDir);

namespace result {
inline const char* const kPanel = "Canvas/GameOverPanel";
inline const char* const kScript = "Canvas/GameOverScript";
}  // namespace result

}  // namespace levelgen
