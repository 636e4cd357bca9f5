#pragma once

#include "platform/core/math.h"
#include "platform/scenario/scenario_commands.h"

namespace engine {
class ScenarioContext;
}

namespace game {

class GameRuntime;

// The scenario commands that need the game's facilities: `click TARGET` (a press and release
// at the widget's centre through the real pointer path), `screenshot FILE` and
// `autopilot on|off`.
void addGameCommands(engine::ScenarioCommands& commands, GameRuntime& runtime);

// A tap at `at` (window pixels) through the same path as a finger or the mouse: pressed before
// this frame, released before the next.
engine::Step tapAt(engine::ScenarioContext& ctx, engine::Vec2 at);

}  // namespace game
