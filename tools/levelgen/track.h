#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace levelgen {

using engine::Color;
using engine::Quat;
using engine::Vec3;

// Directions on the level plane from a heading (degrees about +Y, 0 along +Z).
inline Vec3 forwardOf(float headingDeg) {
    float h = glm::radians(headingDeg);
    return {std::sin(h), 0, std::cos(h)};
}

inline Vec3 rightOf(float headingDeg) {
    float h = glm::radians(headingDeg);
    return {std::cos(h), 0, -std::sin(h)};
}

inline float wrap360(float degrees) {
    return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
}

// The heading from `a` towards `b`, from 0 to 360 degrees.
inline float headingBetween(Vec3 a, Vec3 b) {
    Vec3 d = b - a;
    return wrap360(glm::degrees(std::atan2(d.x, d.z)));
}

enum class PieceKind { Road, Ramp, Bridge, Rail, Pillar, Wall };

// One box of track geometry: its centre, turn and size (x across, y thick, z along).
struct Piece {
    PieceKind kind = PieceKind::Road;
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 size{1, 1, 1};
    int tone = 0;  // alternates from one road piece to the next, so the deck reads as sections
};

// A point of the line the autopilot drives: where to be, and how fast to go there (m/s).
// Points over a gap are in the air: there the car flies and cannot be steered.
struct LinePoint {
    Vec3 position;
    float speed = 0;
    bool airborne = false;
};

struct Pose {
    Vec3 position{0, 0, 0};
    float heading = 0;  // degrees about +Y, 0 along +Z
};

// A box-shaped volume: centre, heading and full size (x across, y up, z along).
struct Zone {
    Vec3 center{0, 0, 0};
    float heading = 0;
    Vec3 size{1, 1, 1};
};

// Bonus score targets beside the road, for the scoring body on the car.
enum class BonusKind { Footballs, Bottles, Targets, Pipes, Cards };

// A group of bonus targets: where the cursor stood, and the road's width there.
struct Bonus {
    Pose pose;
    float width = 10;
    BonusKind kind = BonusKind::Bottles;
};

// A level's track built from its compact description: the boxes, the driving line, the spawn,
// the checkpoints and the end point, and the places where later content goes.
struct Track {
    std::vector<Piece> pieces;
    std::vector<LinePoint> line;
    Pose spawn;                     // on the deck, where the car's wheels stand
    std::vector<Pose> checkpoints;  // on the deck, in driving order
    Pose end;                       // on the deck
    float endWidth = 10;            // road width at the end point
    std::vector<float> checkpointWidths;
    std::vector<Pose> forcePads;  // the run-up to each kicker
    std::vector<Pose> coins;      // along the driving line, 1 m above the deck
    std::vector<Pose> boxes;
    std::vector<Zone> failZones;       // under gaps and narrow bridges
    std::vector<Pose> trafficRoute;    // right lane of the first stretch without jumps or bridges
    std::vector<float> trafficWidths;  // the road's width at each point of the traffic route
    std::vector<Bonus> bonuses;
    std::vector<Pose> rings;  // one-shot rings over the driving line, on the deck
    std::vector<float> ringWidths;
    Pose signpost;            // beside the road just past the spawn, on the deck
    float firstStraight = 0;  // metres: the straight the spawn stands on
    Vec3 min{0, 0, 0}, max{0, 0, 0};
};

struct TrackStyle {
    float width = 10;         // road width unless a piece says otherwise, metres
    bool rails = true;        // low rails along the edges
    float cruise = 22;        // autopilot speed on straights, m/s
    float pillarSpacing = 0;  // metres between pillars under the deck; 0: none
    float pillarDepth = 60;   // how far the pillars reach down into the void, metres
    bool failZones = false;   // fail volumes under gaps and narrow bridges
    bool traffic = false;     // waypoint vehicles on the traffic route, with a crossing gate
};

// Builds the track from lines like "straight 60", "curve 90 40", "ramp 30 6", "kicker 8 12",
// "gap 14 2", "bridge 40 4", "checkpoint", "width 8", "boxes 3", "bonus bottles"; blank lines and
// lines that start with "#" are skipped but counted. The error names the line by its number.
engine::Result<Track> buildTrack(const std::vector<std::string>& lines, Vec3 start, float heading,
                                 const TrackStyle& style);

// The take-off speed (m/s) that carries a car leaving a lip pitched up by `degrees` across
// `distance` metres of level ground onto a deck `drop` metres lower.
float takeOffSpeed(float distance, float drop, float degrees);

}  // namespace levelgen
