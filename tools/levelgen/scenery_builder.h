#pragma once

#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/track.h"

namespace levelgen {

// The height of a level's floor: just below the fall-out volume, so a car that leaves the track
// ends its drive in that volume before it could be seen to pass through a floor it cannot land
// on. Pillars deeper than that go on down out of sight.
float worldFloor(const Track& track);

// "Scenery": the world below and around a level as its look's world describes it, the floor
// (land or sea) with patches on it, clumps of props about the track, a ring of hills, peaks,
// mesas, dunes or towers far out, and clouds. Drawn only: nothing in it has a collider, a tag
// or a shadow, only the clumps receive shadows, and its shapes are the small ones the renderer
// bakes into its ground cells. The same level always gets the same world.
Json buildScenery(const LevelDescription& level, const Track& track);

}  // namespace levelgen
