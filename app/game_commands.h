#pragma once

namespace engine {
class ScenarioCommands;
}

namespace game {

class GameRuntime;

// The scenario commands that need the game's facilities: `click TARGET` (a press and release
// at the widget's centre through the real pointer path), `screenshot FILE` and
// `autopilot on|off`.
void addGameCommands(engine::ScenarioCommands& commands, GameRuntime& runtime);

}  // namespace game
