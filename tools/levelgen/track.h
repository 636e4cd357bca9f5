#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace levelgen {

using engine::Color;
using engine::Quat;
using engine::Vec3;

enum class PieceKind { Road, Ramp, Bridge, Rail, Pillar };

// One box of track geometry: its centre, turn and size (x across, y thick, z along).
struct Piece {
    PieceKind kind = PieceKind::Road;
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 size{1, 1, 1};
};

// A point of the line the autopilot drives: where to be, and how fast to go there (m/s).
struct LinePoint {
    Vec3 position;
    float speed = 0;
};

struct Pose {
    Vec3 position{0, 0, 0};
    float heading = 0;  // degrees about +Y, 0 along +Z
};

// A level's track built from its compact description: the boxes, the driving line, the spawn,
// the checkpoints and the end point, and marks where later content goes.
struct Track {
    std::vector<Piece> pieces;
    std::vector<LinePoint> line;
    Pose spawn;
    std::vector<Pose> checkpoints;
    Pose end;
    std::vector<Pose> jumps;  // the foot of each kicker ramp: where a force pad can go
    Vec3 min{0, 0, 0}, max{0, 0, 0};
};

struct TrackStyle {
    float width = 10;       // road width unless a piece says otherwise
    bool rails = true;      // low rails along the edges
    float cruise = 22;      // autopilot speed on straights, m/s
};

// Builds the track from lines like "straight 60", "curve 90 40", "ramp 30 6", "kicker 8 12",
// "gap 14 2", "bridge 40 4", "checkpoint", "width 8". The error names the line.
engine::Result<Track> buildTrack(const std::vector<std::string>& lines, Vec3 start, float heading,
                                 const TrackStyle& style);

}  // namespace levelgen
