#include "tools/levelgen/road_marks.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

constexpr float kLift = 0.04f;  // metres from the deck's top up to the paint
constexpr float kLineWidth = 0.15f;
constexpr float kDash = 3.0f;         // metres of paint
constexpr float kDashPeriod = 10.0f;  // metres from one dash's start to the next
constexpr float kShortestDash = 0.4f;
constexpr float kSquares = 2;  // rows of the checkered lines
constexpr float kSquare = 0.8f;
constexpr float kRailCap = 0.02f;  // metres from the rail's top up to its painted cap

Color shaded(Color c, float by) { return {c.r * by, c.g * by, c.b * by, 1}; }

// A shape drawn only, at `center` turned by `rotation`: a box, or paint as a flat tile (its
// height then unused).
Json painted(const std::string& name, Vec3 center, Quat rotation, Vec3 size, Color tint,
             bool paint = false) {
    Json o = object(name);
    if (paint) size.y = 1;
    place(o, center, eulerOf(rotation), size);
    Json mesh = component("MeshFilter");
    mesh["mesh"] = paint ? "tile" : "cube";
    addComponent(o, mesh);
    addComponent(o, meshRenderer("", &tint, false));
    return o;
}

// A piece's axes and the middle of its top face.
struct Frame {
    Vec3 top, right, up, forward;
};

Frame frameOf(const Piece& p) {
    Frame f;
    f.right = p.rotation * Vec3(1, 0, 0);
    f.up = p.rotation * Vec3(0, 1, 0);
    f.forward = p.rotation * Vec3(0, 0, 1);
    f.top = p.center + f.up * (p.size.y * 0.5f);
    return f;
}

// A mark on the top face of a deck piece, `x` across from its centre line and `z` along it.
Json markOn(const std::string& name, const Piece& p, float x, float z, float width, float length,
            Color tint) {
    Frame f = frameOf(p);
    Vec3 at = f.top + f.right * x + f.forward * z + f.up * kLift;
    return painted(name, at, p.rotation, {width, 0, length}, tint, true);
}

// A checkered band across the road at a pose on the deck: dark squares on a light band, two
// rows deep.
Json checkered(const std::string& name, Vec3 deckTop, float heading, float width) {
    Json o = object(name);
    place(o, deckTop, {0, heading, 0});
    int columns = std::max(2, static_cast<int>(std::lround(width / kSquare)));
    float square = width / float(columns);
    const float depth = square * kSquares;
    const Color light{0.95f, 0.95f, 0.95f, 1}, dark{0.08f, 0.08f, 0.09f, 1};
    Quat level{1, 0, 0, 0};
    addChild(o, painted("Band", {0, kLift + 0.015f, 0}, level, {width, 0, depth}, light, true));
    int n = 0;
    for (int row = 0; row < static_cast<int>(kSquares); ++row) {
        for (int column = row % 2; column < columns; column += 2) {
            Vec3 at{(float(column) + 0.5f) * square - width * 0.5f, kLift + 0.025f,
                    (float(row) + 0.5f) * square - depth * 0.5f};
            addChild(o, painted("Square" + std::to_string(++n), at, level, {square, 0, square},
                                dark, true));
        }
    }
    return o;
}

}  // namespace

int laneCount(const LevelLook& look, float width, bool bridge) {
    if (bridge) return 1;
    if (look.lanes > 0) return look.lanes;
    return std::clamp(static_cast<int>(std::lround(width / 3.5f)), 1, 4);
}

Json buildRoadMarks(const LevelDescription& level, const Track& track) {
    Json marks = object("RoadMarks");
    const LevelLook& look = level.look;
    int n = 0;
    float travelled = 0;  // metres of deck before this piece, for the dashes' rhythm
    for (const Piece& p : track.pieces) {
        // Ramps and kickers are laid as short pitched pieces, a metre or two each: marks on them
        // would be most of a level's objects, and their own colour already sets them apart.
        if (p.kind != PieceKind::Road && p.kind != PieceKind::Bridge) continue;
        const float width = p.size.x, length = p.size.z;
        const float inset = std::clamp(width * 0.05f, 0.25f, 0.5f);
        for (float side : {-1.0f, 1.0f}) {
            addChild(marks, markOn("Edge" + std::to_string(++n), p,
                                   side * (width * 0.5f - inset - kLineWidth * 0.5f), 0, kLineWidth,
                                   length, look.edge));
        }
        const int lanes = laneCount(look, width, p.kind == PieceKind::Bridge);
        const float from = travelled, to = travelled + length;
        for (float start = std::floor(from / kDashPeriod) * kDashPeriod; start < to;
             start += kDashPeriod) {
            float a = std::max(start, from), b = std::min(start + kDash, to);
            if (b - a < kShortestDash) continue;
            float z = (a + b) * 0.5f - from - length * 0.5f;
            for (int lane = 1; lane < lanes; ++lane) {
                float x = width * (float(lane) / float(lanes) - 0.5f);
                addChild(marks, markOn("Dash" + std::to_string(++n), p, x, z, kLineWidth, b - a,
                                       look.lane));
            }
        }
        travelled = to;
    }
    const Pose& spawn = track.spawn;
    // Just ahead of the waiting car's nose, where the chase camera sees it over the roof.
    Vec3 start = spawn.position - Vec3(0, 0.1f, 0) + forwardOf(spawn.heading) * 3.5f;
    addChild(marks, checkered("StartChecks", start, spawn.heading, level.style.width));
    addChild(marks,
             checkered("FinishChecks", track.end.position, track.end.heading, track.endWidth));
    return marks;
}

Json buildTrackDetail(const LevelDescription& level, const Track& track, float floorY) {
    Json detail = object("TrackDetail");
    const LevelLook& look = level.look;
    const Color head = shaded(look.pillar, 0.8f), foot = shaded(look.pillar, 0.65f);
    int n = 0;
    for (const Piece& p : track.pieces) {
        Frame f = frameOf(p);
        if (p.kind == PieceKind::Rail) {
            addChild(detail, painted("RailCap" + std::to_string(++n), f.top + f.up * kRailCap,
                                     p.rotation, {p.size.x + 0.1f, 0, p.size.z}, look.wall, true));
        } else if (p.kind == PieceKind::Pillar) {
            const float side = p.size.x;
            // A head that reaches out under the deck and up to its underside.
            addChild(detail, painted("PillarHead" + std::to_string(++n), f.top + Vec3(0, -0.1f, 0),
                                     p.rotation, {side * 2.4f, 0.6f, side * 1.1f}, head));
            const float bottom = f.top.y - p.size.y;
            Vec3 base{f.top.x, floorY, f.top.z};
            if (bottom > floorY) {
                float reach = bottom - floorY + 1;
                addChild(detail,
                         painted("PillarReach" + std::to_string(n), base + Vec3(0, reach * 0.5f, 0),
                                 p.rotation, {side, reach, side}, look.pillar));
            }
            addChild(detail, painted("PillarFoot" + std::to_string(n), base + Vec3(0, 1.5f, 0),
                                     p.rotation, {side * 1.8f, 3, side * 1.8f}, foot));
        }
    }
    return detail;
}

}  // namespace levelgen
