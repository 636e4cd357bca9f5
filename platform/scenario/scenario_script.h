#pragma once

// A scenario script read and checked as a whole before it runs, so a broken line late in a
// script is reported before the game has done anything.
//
// One command per line; blank lines and lines whose first non-blank character is '#' are
// skipped. Arguments are separated by spaces or tabs; an argument in double quotes may hold
// spaces (\" and \\ inside quotes stand for " and \). A last argument whose usage name ends in
// "..." takes the rest of the line as written; when that rest is a single quoted argument, its
// quotes are removed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace engine {

class ScenarioCommands;

struct ScenarioLine {
    int number = 0;  // 1-based line in the file
    std::string command;
    std::vector<std::string> args;  // in usage order; missing optional arguments are left out
};

struct ScenarioScript {
    std::string file;  // as messages name it
    std::vector<ScenarioLine> lines;
};

// Far beyond any script we write (the longest is a few KiB), small enough that reading a
// hostile file (/dev/zero, a disk image) costs nothing before it is refused.
inline constexpr std::size_t kMaxScenarioBytes = 1 << 20;
inline constexpr std::size_t kMaxScenarioLine = 1 << 16;

// Errors read "FILE:LINE: what was wrong".
Result<ScenarioScript> parseScenario(std::string_view text, const std::string& fileName,
                                     const ScenarioCommands& commands);
Result<ScenarioScript> loadScenarioFile(const std::string& path, const ScenarioCommands& commands);

}  // namespace engine
