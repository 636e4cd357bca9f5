#pragma once

#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/track.h"

namespace levelgen {

// What is painted on the deck and fitted to the track's structure, all drawn only (no collider,
// no tag, no shadow), so the car, the guide's sight lines and the deck path never meet it:
// "RoadMarks" holds the dashed lines between the lanes, the solid edge lines and the checkered
// start and finish lines, each a flat tile 4 cm over the deck (the depth buffer keeps them
// apart from it well past where the fog has swallowed them); "TrackDetail" holds a painted
// cap along the top of each rail, a head under the deck on each pillar, and each pillar's
// reach down to the floor `floorY` with a footing there.
Json buildRoadMarks(const LevelDescription& level, const Track& track);
Json buildTrackDetail(const LevelDescription& level, const Track& track, float floorY);

// The lanes marked on a deck `width` metres wide: the description's count, or as many 3.5 m
// lanes as fit (one on a bridge, at most four).
int laneCount(const LevelLook& look, float width, bool bridge);

}  // namespace levelgen
