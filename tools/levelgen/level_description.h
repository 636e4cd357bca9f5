#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "tools/levelgen/track.h"
#include "tools/levelgen/world_look.h"

namespace levelgen {

// The colours of a level's pieces (road sections alternate between `road` and `roadAlt`) and
// of the world around them.
struct LevelLook : WorldLook {
    Color road{0.35f, 0.36f, 0.38f, 1};
    Color roadAlt{0.39f, 0.40f, 0.42f, 1};
    Color ramp{0.85f, 0.65f, 0.15f, 1};
    Color bridge{0.55f, 0.36f, 0.2f, 1};
    Color rail{0.9f, 0.9f, 0.9f, 1};
    Color pillar{0.5f, 0.52f, 0.56f, 1};
    Color wall{0.8f, 0.2f, 0.2f, 1};
    int lanes = 0;  // lanes marked on the road; 0: as many 3.5 m lanes as fit, at most four
};

// One level as content/levels/levelNN.json describes it:
//   {"level": 3, "name": "...", "time": 95, "start": [0, 40, 0], "heading": 0,
//    "look": {"road": "#4a4f57", ...}, "style": {"width": 10, "cruise": 22, ...},
//    "track": ["straight 60", "curve 90 40", "# a comment line", ...]}
struct LevelDescription {
    std::string file;  // the file name, for messages
    int number = 0;
    std::string name;
    float time = 0;  // seconds of budget
    Vec3 start{0, 0, 0};
    float heading = 0;  // degrees about +Y
    LevelLook look;
    TrackStyle style;
    std::vector<std::string> track;  // comment lines ("# ...") kept, so line numbers match the file
};

// Reads one description; the message names the file and the field.
engine::Result<LevelDescription> parseLevel(const std::string& text, const std::string& fileName);

// Reads content/levels/*.json in name order; the levels must be numbered 1, 2, 3... in that order.
engine::Result<std::vector<LevelDescription>> loadLevels(const std::string& folder);

// The track of a description; the message names the file, the level and the line:
//   level03.json: level 3: track line 5 "curve 90": expected "curve DEGREES RADIUS"
engine::Result<Track> buildLevelTrack(const LevelDescription& level);

}  // namespace levelgen
