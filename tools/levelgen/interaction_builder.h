#pragma once

#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/track.h"

namespace levelgen {

// What the vehicle's interaction handlers react to, placed from a level's track: force pads
// before the kickers, boxes to smash, fail zones with their spike beds, bonus score targets
// beside the road, the beacon over the end point and the signpost at the start that faces it.

Json forcePads(const LevelDescription& level, const Track& track);
Json smashBoxes(const Track& track);
Json failZones(const Track& track);
Json bonusTargets(const Track& track);  // an empty object when the level has none
// Tagged "EndPoint" and always shown, unlike the end point object itself (hidden until the
// last checkpoint is passed), so the signpost can find it when the level starts.
Json endBeacon(const Track& track);
Json signpost(const Track& track);

// The hidden templates the handlers copy: "Templates/BrokenBox" (a smashed box's pieces) and
// "Templates/TargetPieces" (a hit target's pieces).
Json templates();

inline const char* const kBrokenBox = "Templates/BrokenBox";
inline const char* const kTargetPieces = "Templates/TargetPieces";

}  // namespace levelgen
