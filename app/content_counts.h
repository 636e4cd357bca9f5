#pragma once

#include <string>

#include "platform/core/result.h"

namespace game {

// How many levels, lighting modes and vehicles the content holds: the ranges the player's
// choices (and the options that stand in for the menus) are checked against.
struct ContentCounts {
    int levels = 0;    // the level driver's `levels` in the "GamePlay" scene
    int modes = 0;     // its sky materials, one per lighting mode
    int vehicles = 0;  // the garage list
};

[[nodiscard]] engine::Result<ContentCounts> readContentCounts(const std::string& contentDir);

}  // namespace game
