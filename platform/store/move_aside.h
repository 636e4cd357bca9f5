#pragma once

#include <string>

#include "platform/core/result.h"

namespace engine {

// Renames a database file that cannot be trusted to `<path>.damaged-<UTC time>`, together with
// its -wal, -shm and -journal companions (each keeps its suffix after the new name, so the
// moved copy still opens as a whole). Nothing is deleted: a player's progress may still be
// recoverable by hand. Returns the new path of the main file.
Result<std::string> moveDamagedAside(const std::string& dbPath);

}  // namespace engine
