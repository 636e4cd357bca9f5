/*
 * Turns a level description and its finished track into one tree of JSON scene objects. The entry
 * function builds a hidden root and hangs on it the groups that the helpers return, each helper
 * reading the track and changing nothing in it. Gates, coins, rings and end zones are trigger
 * volumes with drawn parts, while the deck, rails and walls are solid. Names are numbered from 1
 * within their kind.
 */
#include "tools/levelgen/level_builder.h"

#include <cstdio>

#include "tools/levelgen/interaction_builder.h"
#include "tools/levelgen/night_lights_builder.h"
#include "tools/levelgen/scene_objects.h"
#include "tools/levelgen/traffic_builder.h"

namespace levelgen {

constexpr float kRailReach = 4;  // a rail's collision height in drawn heights

namespace {

using engine::Vec3;

// The piece's kind picks its name, tag, tint and collider. The name table is indexed by the kind's
// numeric value, so its order must match PieceKind's.
Json pieceObject(const Piece& p, int index, const LevelLook& look) {
    static const char* names[] = {"Road", "Ramp", "Bridge", "Rail", "Pillar", "Wall"};
    const bool deck =
        p.kind == PieceKind::Road || p.kind == PieceKind::Ramp || p.kind == PieceKind::Bridge;
    Json o = object(names[static_cast<int>(p.kind)] + std::to_string(index));
    // Only surfaces that are driven on get the tag; rails, pillars and walls go without it.
    if (deck) o["tag"] = "Concrete";
    place(o, p.center, eulerOf(p.rotation), p.size);
    addComponent(o, boxMesh());
    engine::Color tint = look.road;
    switch (p.kind) {
        case PieceKind::Road:
            tint = p.tone ? look.roadAlt : look.road;
            break;
        case PieceKind::Ramp:
            tint = look.ramp;
            break;
        case PieceKind::Bridge:
            tint = look.bridge;
            break;
        case PieceKind::Rail:
            tint = look.rail;
            break;
        case PieceKind::Pillar:
            tint = look.pillar;
            break;
        case PieceKind::Wall:
            tint = look.wall;
            break;
    }
    addComponent(o, meshRenderer("", &tint, p.kind != PieceKind::Pillar));
    if (p.kind == PieceKind::Rail) {
        // Collision four times the drawn rail's height, on the same foot: a car cannot climb a
        // 0.8 m box's top edge or roll over it, and wheel rays find no rail top to ride on.
        Json wall = component("BoxCollider");
        // Collider sizes are in the object's own scaled units, so 4 here on a rail drawn 0.8 m
        // high gives 3.2 m. The centre moves up by (4 - 1) / 2 = 1.5, which puts the bottom at 1.5
        // - 2 = -0.5, the foot of the drawn box.
        wall["size"] = vec({1, kRailReach, 1});
        wall["center"] = vec({0, (kRailReach - 1) * 0.5f, 0});
        addComponent(o, std::move(wall));
    } else if (p.kind != PieceKind::Pillar) {
        // Pillars are left without a collider, so they are only drawn.
        addComponent(o, component("BoxCollider"));
    }
    return o;
}

// Two posts and a banner across the road; the posts stand outside the rails.
void addGate(Json& o, float width, float height, const std::string& material) {
    // The gate is centred on its parent, which callers therefore lift by half of `height`. For a
    // width of 10 and a height of 5 the posts stand at x = -6 and 6 and reach from -2.5 to 2.5;
    // the banner is 12.5 wide, flush with the posts' outer sides, and its lower edge rests on
    // their tops.
    float x = width * 0.5f + 1.0f;
    addChild(o, decoration("PostL", {-x, 0, 0}, {0.5f, height, 0.5f}, material));
    addChild(o, decoration("PostR", {x, 0, 0}, {0.5f, height, 0.5f}, material));
    addChild(o, decoration("Banner", {0, height * 0.5f + 0.4f, 0}, {2 * x + 0.5f, 0.8f, 0.3f},
                           material));
}

Json checkpoints(const Track& track) {
    Json group = object("CheckPoints");
    for (std::size_t i = 0; i < track.checkpoints.size(); ++i) {
        const Pose& c = track.checkpoints[i];
        // Widths run parallel to the checkpoints, so both lists must have the same length.
        float width = track.checkpointWidths[i];
        Json o = object("CheckPoint" + std::to_string(i + 1));
        o["tag"] = "CheckPoint";
        if (i > 0) o["active"] = false;  // only the next checkpoint is shown
        place(o, c.position + Vec3(0, 2.5f, 0), {0, c.heading, 0});
        // Two metres over the road's width takes the volume out to the centres of the posts, so a
        // car cannot pass between them without touching it.
        addComponent(o, trigger({width + 2, 5, 2}));
        addGate(o, width, 5, "checkpoint");
        addChild(group, std::move(o));
    }
    return group;
}

Json endPoint(const Track& track) {
    // Untagged: the beacon above it carries "EndPoint", for what looks the end point up by tag
    // while this object is still hidden.
    Json o = object("EndPoint");
    // Shown by the checkpoint handler once the last checkpoint is passed.
    if (!track.checkpoints.empty()) o["active"] = false;
    // The object sits 1 m up and its trigger and gate another 1.5 m, together the 2.5 m that a 5 m
    // high gate needs to stand on the ground.
    place(o, track.end.position + Vec3(0, 1, 0), {0, track.end.heading, 0});
    Json finish = object("Finish");
    finish["tag"] = "Finish";
    place(finish, {0, 1.5f, 0});
    addComponent(finish, trigger({track.endWidth + 2, 5, 3}));
    addChild(o, std::move(finish));
    Json gate = object("Gate");
    place(gate, {0, 1.5f, 0});
    addGate(gate, track.endWidth, 5, "finish");
    addChild(o, std::move(gate));
    // With the parent 1 m up, -0.98 leaves the line's centre 2 cm above the end position, so it
    // does not flicker against the surface there.
    addChild(o, decoration("Line", {0, -0.98f, 0}, {track.endWidth, 0.02f, 1.5f}, "finish", nullptr,
                           false));
    return o;
}

Json coins(const Track& track) {
    Json group = object("Coins");
    for (std::size_t i = 0; i < track.coins.size(); ++i) {
        const Pose& c = track.coins[i];
        addChild(group, coinObject("Coin" + std::to_string(i + 1), c.position, c.heading));
    }
    return group;
}

// One-shot rings over the line: the first thing through hides the ring and counts it.
Json rings(const Track& track) {
    Json group = object("Rings");
    for (std::size_t i = 0; i < track.rings.size(); ++i) {
        const Pose& r = track.rings[i];
        Json o = object("Ring" + std::to_string(i + 1));
        place(o, r.position + Vec3(0, 1.75f, 0), {0, r.heading, 0});
        // The volume ends at half the width plus 1 m, just beyond the posts, which the narrower
        // gate below puts at half the width plus 0.5 m.
        addComponent(o, trigger({track.ringWidths[i] + 2, 3.5f, 1}));
        addComponent(o, component("NextPosition"));
        addGate(o, track.ringWidths[i] - 1, 3.5f, "blue");
        addChild(group, std::move(o));
    }
    return group;
}

// An invisible box trigger; the object is not scaled, so the zone's size is in metres as it
// stands.
Json zone(const std::string& name, const std::string& tag, const Zone& z) {
    Json o = object(name);
    o["tag"] = tag;
    place(o, z.center, {0, z.heading, 0});
    addComponent(o, trigger(z.size));
    return o;
}

Json drivingLine(const Track& track) {
    Json o = object("DrivingLine");
    Json route = component("AutopilotRoute");
    // Made an array up front, so that a track without a line still writes an empty list.
    route["points"] = Json::array();
    for (const LinePoint& p : track.line) {
        Json point = Json::object();
        point["position"] = vec(p.position);
        point["speed"] = rounded(p.speed);
        // Written only where it is set, which keeps the many plain points short.
        if (p.airborne) point["airborne"] = true;
        route["points"].push_back(std::move(point));
    }
    addComponent(o, std::move(route));
    return o;
}

}  // namespace

// Must agree with the name given to the root in buildLevelObject, because the traffic's path is
// built from it.
std::string levelPath(int number) { return "Levels/Level" + std::to_string(number); }

Json coinObject(const std::string& name, Vec3 at, float heading) {
    Json o = object(name);
    o["tag"] = "Coin";
    // The cylinder's axis is its x: turned a quarter round, the disc stands up and faces the
    // driver.
    place(o, at, {0, heading + 90, 0}, {0.15f, 1, 1});
    Json mesh = component("MeshFilter");
    mesh["mesh"] = "cylinder";
    addComponent(o, mesh);
    addComponent(o, meshRenderer("coin", nullptr, false));
    Json sphere = component("SphereCollider");
    sphere["radius"] = 0.8;
    // A trigger reports the touch without stopping the car.
    sphere["isTrigger"] = true;
    addComponent(o, sphere);
    return o;
}

Json buildLevelObject(const LevelDescription& level, const Track& track) {
    Json root = object("Level" + std::to_string(level.number));
    // The level starts out hidden and has to be activated before it is seen.
    root["active"] = false;

    Json deck = object("Track");
    Json pillars = object("Pillars");
    // One counter for each PieceKind, so a new kind needs a larger array here and a new name in
    // pieceObject.
    int counts[6] = {};
    for (const Piece& p : track.pieces) {
        int& n = counts[static_cast<int>(p.kind)];
        // Pillars go in a group of their own, apart from what can be driven on or hit.
        addChild(p.kind == PieceKind::Pillar ? pillars : deck, pieceObject(p, ++n, level.look));
    }
    Vec3 startLine = track.spawn.position + Vec3(0, -0.09f, 0);
    Json line = decoration("StartLine", startLine, {level.style.width, 0.02f, 1.0f}, "finish",
                           nullptr, false);
    // The decoration takes no heading, so the line is turned across the road afterwards.
    line["rotation"] = vec({0, track.spawn.heading, 0});
    addChild(deck, std::move(line));
    addChild(root, std::move(deck));
    addChild(root, roadMarkers(track));
    // The key is there only once a child has been added, so a level without pillars gets no empty
    // group.
    if (pillars.contains("children")) addChild(root, std::move(pillars));

    addChild(root, checkpoints(track));
    addChild(root, endPoint(track));
    addChild(root, coins(track));
    addChild(root, endBeacon(track));
    addChild(root, signpost(track));
    addChild(root, rings(track));
    // These four groups are left out when they have nothing to hold, while checkpoints, coins and
    // rings are added even when empty.
    if (!track.forcePads.empty()) addChild(root, forcePads(level, track));
    if (!track.boxes.empty()) addChild(root, smashBoxes(track));
    if (!track.bonuses.empty()) addChild(root, bonusTargets(track));
    if (!track.failZones.empty()) addChild(root, failZones(track));
    // One wide, deep volume under everything: whatever falls off ends up in it.
    Vec3 span = track.max - track.min;
    // The box is centred 30 m below the track's lowest point and is 10 m high, so its top lies 25
    // m under it. The extra 200 m gives 100 m beyond the track on each side, for cars that fly off
    // far from the road.
    Zone fallOut{
        {(track.min.x + track.max.x) * 0.5f, track.min.y - 30, (track.min.z + track.max.z) * 0.5f},
        0,
        {span.x + 200, 10, span.z + 200}};
    addChild(root, zone("FallOut", "GameOver", fallOut));

    addChild(root, drivingLine(track));
    if (level.style.traffic) {
        // The path passed on is where the group will hang once it is added to this root.
        Json traffic = buildTraffic(level, track, levelPath(level.number) + "/Traffic");
        // Traffic can be switched on and still yield no children, in which case the group is
        // dropped.
        if (traffic.contains("children")) addChild(root, std::move(traffic));
    }
    return root;
}

}  // namespace levelgen
