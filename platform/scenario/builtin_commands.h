#pragma once

// The built-in scenario commands, by subject. ScenarioCommands registers them all.

namespace engine {

class ScenarioCommands;

// pref-int, pref-float, pref-string, expect-pref
void addPrefCommands(ScenarioCommands& commands);
// load, frames, wait, wait-until-active, wait-until-scene
void addWaitCommands(ScenarioCommands& commands);
// call, set, print, place, show, hide
void addObjectCommands(ScenarioCommands& commands);
// expect-field, expect-active, expect-text, expect-log, expect-scene, clear-log
void addExpectCommands(ScenarioCommands& commands);
// key-down, key-up
void addInputCommands(ScenarioCommands& commands);

}  // namespace engine
