#pragma once

#include <string>

namespace game {

// A number in its shortest general form, as the game's labels and log lines show it:
// 3, 2.5, 0.1 (never 0.100000001).
std::string generalNumber(float value);

}  // namespace game
