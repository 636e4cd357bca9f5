#pragma once

#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace engine {

// Creates `dir` with any missing parents, and makes the new entries durable: a directory
// exists after an OS crash only once its parent has been synced, and without that the first
// session's saves could vanish with the folder they were written into.
Status makeDurableDirectory(const std::string& dir);

// Replaces the file at `path` with `bytes` so that a crash at any point leaves either the old
// file or the whole new one: written beside it, synced, renamed over it, and the folder synced
// so the rename itself survives.
Status writeFileDurably(const std::string& path, std::string_view bytes);

}  // namespace engine
