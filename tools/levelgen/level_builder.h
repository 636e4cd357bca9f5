#pragma once

#include <string>

#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/track.h"

namespace levelgen {

// Where a level's objects sit in the scene: "Levels/Level3".
std::string levelPath(int number);

// A coin ("Coin") standing at `at`, its face towards a driver coming along `heading`.
Json coinObject(const std::string& name, engine::Vec3 at, float heading);

// The volume under the whole track that ends a drive fallen off it ("GameOver").
Zone fallOutZone(const Track& track);

// One level's whole content under one hidden object "Level<n>", so that only the chosen level's
// objects take part in a frame: the deck ("Concrete"), rails, walls and pillars; the
// checkpoints ("CheckPoint", only the first shown); the end point ("EndPoint", shown at once
// only when there are no checkpoints) with its finish volume ("Finish"); the coins ("Coin");
// the places of force pads ("Force") and boxes ("Box"), hidden; fail volumes ("Fail") under
// gaps and narrow bridges when the style asks for them; the fall-out volume ("GameOver") under
// the whole track; the autopilot's driving line; and a traffic route, hidden.
Json buildLevelObject(const LevelDescription& level, const Track& track);

}  // namespace levelgen
