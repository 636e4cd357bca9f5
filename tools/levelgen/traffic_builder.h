#pragma once

#include <string>

#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/level_description.h"
#include "tools/levelgen/track.h"

namespace levelgen {

// The level's traffic, when its style asks for it: a looping road of its own beside the first
// straight (on whichever side keeps clear of the rest of the track), a "signal" volume at each
// point of its route, trucks (tagged "Truck") with cars behind them that slow for them, and a
// crossing gate whose arm (tagged "Hardle") holds the traffic on a cycle, so that it queues
// and moves on in sight of the start. `base` is the path the group will have in the scene
// ("Levels/Level3/Traffic"), for the references between its objects. An object without
// children when the first straight is too short or both sides are taken.
Json buildTraffic(const LevelDescription& level, const Track& track, const std::string& base);

}  // namespace levelgen
