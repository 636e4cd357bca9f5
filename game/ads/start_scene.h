#pragma once

#include <string>

namespace game {

// Where the ad service's start-up leads once the terms step is done: the scene the command
// line named (`--scene`, `--level`), or empty for the build list's scene 1. Provided as an
// engine service by the game binary.
struct StartScene {
    std::string name;
};

}  // namespace game
