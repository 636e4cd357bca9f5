#pragma once

#include <string>

#include "platform/core/result.h"

namespace game {

// The folder name of the game's own data under the user's data folder.
inline constexpr const char* kGameFolder = "stunt-drive";
// Names the content folder when no option does.
inline constexpr const char* kContentDirVariable = "STUNT_DRIVE_CONTENT_DIR";

// `chosen`, or by the XDG rules $XDG_DATA_HOME/stunt-drive (when set and absolute), else
// $HOME/.local/share/stunt-drive; created if missing.
engine::Result<std::string> dataDirectory(const std::string& chosen);

// `chosen`, else $STUNT_DRIVE_CONTENT_DIR, else a content/ folder next to the binary (or
// ../share/stunt-drive/content from it), else the content folder of the build the binary comes
// from (the source's content/ with the generated scenes). A content folder has
// scenes/build_list.json.
engine::Result<std::string> contentDirectory(const std::string& chosen, const char* argv0);

}  // namespace game
