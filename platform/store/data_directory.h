#pragma once

#include <string>

#include "platform/core/result.h"

namespace engine {

// Creates `dir` with any missing parents, and makes the new entries durable: a directory
// exists after an OS crash only once its parent has been synced, and without that the first
// session's saves could vanish with the folder they were written into.
Status makeDurableDirectory(const std::string& dir);

}  // namespace engine
