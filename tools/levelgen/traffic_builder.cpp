#include "tools/levelgen/traffic_builder.h"

#include <cmath>

#include "tools/levelgen/night_lights_builder.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

using engine::Vec3;

constexpr float kTurn = 6;         // metres from the loop's middle to each lane's centre
constexpr float kLane = 5;         // metres, the width of the loop's road
constexpr float kPointStep = 6;    // metres of route between waypoints
constexpr float kFromStart = 8;    // metres of the first straight before the loop begins
constexpr float kBeforeEnd = 4;    // and after it ends
constexpr float kShoulder = 4.5f;  // metres between the level's road and the loop's
constexpr float kThickness = 0.5f;

Json vehicleBody(bool truck, const std::string& colour) {
    Json o = object("Body");
    if (truck) {
        addChild(o, decoration("Cab", {0, 1.3f, 2.2f}, {2.2f, 2.0f, 1.6f}, colour));
        addChild(o, decoration("Load", {0, 1.65f, -0.8f}, {2.3f, 2.5f, 4.4f}, "white"));
    } else {
        addChild(o, decoration("Shell", {0, 0.65f, 0}, {1.8f, 0.7f, 4}, colour));
        addChild(o, decoration("Cabin", {0, 1.25f, -0.2f}, {1.6f, 0.55f, 2}, "glass"));
    }
    float half = truck ? 2.2f : 1.4f;
    int n = 0;
    for (float z : {half, -half})
        for (float x : {-0.95f, 0.95f}) {
            Json wheel = object("Wheel" + std::to_string(++n));
            place(wheel, {x, 0.4f, z}, {0, 0, 0}, {0.3f, 0.8f, 0.8f});
            Json m = component("MeshFilter");
            m["mesh"] = "cylinder";
            addComponent(wheel, m);
            addComponent(wheel, meshRenderer("tyre"));
            addChild(o, std::move(wheel));
        }
    addChild(o, trafficNightLights(truck));
    return o;
}

// A vehicle at loop point `at`, heading for the next one, its list starting there.
Json vehicle(const std::string& base, const std::string& name, bool truck,
             const std::string& colour, const std::vector<Vec3>& loop, std::size_t at) {
    Json o = object(name);
    if (truck) o["tag"] = "Truck";
    std::size_t next = (at + 1) % loop.size();
    place(o, loop[at], {0, headingBetween(loop[at], loop[next]), 0});
    Json body = component("Rigidbody");
    body["isKinematic"] = true;
    body["useGravity"] = false;
    addComponent(o, body);
    Json box = component("BoxCollider");
    Vec3 size = truck ? Vec3(2.3f, 2.9f, 6.2f) : Vec3(1.8f, 1.5f, 4);
    box["size"] = vec(size);
    box["center"] = vec({0, size.y * 0.5f, 0});
    addComponent(o, box);
    Json driver = component("WayPointsDriver");
    if (truck) driver["speedLimit"] = 8;
    driver["waypoints"] = Json::array();
    for (std::size_t k = 0; k < loop.size(); ++k)
        driver["waypoints"].push_back(base + "/Route/Point" +
                                      std::to_string((next + k) % loop.size() + 1));
    addComponent(o, driver);
    addChild(o, vehicleBody(truck, colour));
    // The group's TrafficEngines plays it while the car is among the nearest.
    Json engine = object("Engine");
    addComponent(engine, loopingSound("engine_hum", Loop::Effect, 0, false));
    addChild(o, std::move(engine));
    return o;
}

// An arm across the loop's road, lifting on a cycle.
Json crossingGate(const std::string& base, Vec3 at, float heading) {
    Json o = object("CrossingGate");
    place(o, at, {0, heading, 0});
    addChild(o, decoration("Post", {kLane * 0.5f + 0.3f, 0.7f, 0}, {0.3f, 1.4f, 0.3f}, "metal"));
    Json arm = object("Arm");
    arm["tag"] = "Hardle";
    place(arm, {0, 0.55f, 0}, {0, 0, 0}, {kLane - 0.4f, 0.3f, 0.3f});
    addComponent(arm, boxMesh());
    addComponent(arm, meshRenderer("red"));
    addComponent(arm, component("BoxCollider"));
    addChild(o, std::move(arm));
    Json gate = component("CrossingGate");
    gate["arm"] = base + "/CrossingGate/Arm";
    gate["closedSeconds"] = 5;
    gate["openSeconds"] = 9;
    gate["swingSeconds"] = 1;
    gate["liftHeight"] = 3.2;
    addComponent(o, gate);
    return o;
}

Json deckBox(const std::string& name, Vec3 top, float heading, Vec3 size, const Color& tint) {
    Json o = object(name);
    o["tag"] = "Concrete";
    place(o, top - Vec3(0, size.y * 0.5f, 0), {0, heading, 0}, size);
    addComponent(o, boxMesh());
    addComponent(o, meshRenderer("", &tint));
    addComponent(o, component("BoxCollider"));
    return o;
}

}  // namespace

Json buildTraffic(const LevelDescription& level, const Track& track, const std::string& base) {
    Json group = object("Traffic");
    addComponent(group, component("TrafficEngines"));
    const float length = track.firstStraight - kFromStart - kBeforeEnd - 2 * kTurn;
    if (length < 10) return group;
    const Vec3 f = forwardOf(track.spawn.heading), r = rightOf(track.spawn.heading);
    // The deck starts 6 m behind the spawn, which stands a hair above it.
    const Vec3 deckStart = track.spawn.position - f * 6.0f - Vec3(0, 0.1f, 0);
    const Vec3 along = deckStart + f * (kFromStart + kTurn + length * 0.5f);
    const float reach = level.style.width * 0.5f + kShoulder + kTurn + kLane * 0.5f;
    // The side whose footprint no other piece of the track comes near.
    auto clear = [&](float side) {
        Vec3 middle = along + r * (side * reach);
        float half = length * 0.5f + kTurn + kLane;
        for (const Piece& p : track.pieces) {
            // Along the piece's length in steps of a metre or two, each with its half width.
            const Vec3 pf = p.rotation * Vec3(0, 0, 1);
            const int steps = std::max(1, static_cast<int>(p.size.z / 2));
            for (int k = 0; k <= steps; ++k) {
                Vec3 d = p.center + pf * (p.size.z * (float(k) / float(steps) - 0.5f)) - middle;
                float x = std::abs(glm::dot(d, r)), z = std::abs(glm::dot(d, f));
                if (x < kTurn + kLane + p.size.x * 0.5f && z < half && std::abs(d.y) < 12)
                    return false;
            }
        }
        return true;
    };
    float side = clear(1) ? 1.0f : clear(-1) ? -1.0f : 0.0f;
    if (side == 0) return group;
    const Vec3 middle = along + r * (side * reach);
    const float heading = track.spawn.heading;

    // The route, counter-clockwise seen from above: up the outer lane, round the far end, back
    // down the inner lane and round the near end.
    std::vector<Vec3> loop;
    const int straightPoints = std::max(2, static_cast<int>(length / kPointStep));
    const int turnPoints = 5;
    auto lanePoint = [&](float x, float z) { return middle + r * x + f * z; };
    for (int i = 0; i < straightPoints; ++i)
        loop.push_back(
            lanePoint(kTurn, -length * 0.5f + length * float(i) / float(straightPoints)));
    for (int i = 0; i < turnPoints; ++i) {
        float a = glm::pi<float>() * float(i) / float(turnPoints);
        loop.push_back(lanePoint(kTurn * std::cos(a), length * 0.5f + kTurn * std::sin(a)));
    }
    for (int i = 0; i < straightPoints; ++i)
        loop.push_back(
            lanePoint(-kTurn, length * 0.5f - length * float(i) / float(straightPoints)));
    for (int i = 0; i < turnPoints; ++i) {
        float a = glm::pi<float>() * float(i) / float(turnPoints);
        loop.push_back(lanePoint(-kTurn * std::cos(a), -length * 0.5f - kTurn * std::sin(a)));
    }

    // Its road: the two straights and the two ends in short pieces.
    Json road = object("Road");
    const Color tint = level.look.roadAlt;
    addChild(road, deckBox("Outer", lanePoint(kTurn, 0), heading,
                           {kLane, kThickness, length + 0.1f}, tint));
    addChild(road, deckBox("Inner", lanePoint(-kTurn, 0), heading,
                           {kLane, kThickness, length + 0.1f}, tint));
    const int endPieces = 12;
    int n = 0;
    for (float end : {1.0f, -1.0f})
        for (int i = 0; i < endPieces; ++i) {
            float a = glm::pi<float>() * (float(i) + 0.5f) / float(endPieces);
            Vec3 at = lanePoint(kTurn * std::cos(a), end * (length * 0.5f + kTurn * std::sin(a)));
            float arc = glm::pi<float>() * kTurn / float(endPieces) * 1.25f;
            // Along the bend: the tangent of the half circle at this angle.
            float pieceHeading = heading - end * glm::degrees(a);
            addChild(road, deckBox("Bend" + std::to_string(++n), at, pieceHeading,
                                   {kLane, kThickness, arc}, tint));
        }
    addChild(group, std::move(road));

    Json points = object("Route");
    for (std::size_t i = 0; i < loop.size(); ++i) {
        std::size_t next = (i + 1) % loop.size();
        std::size_t before = (i + loop.size() - 1) % loop.size();
        Json p = object("Point" + std::to_string(i + 1));
        p["tag"] = "signal";
        // Faced along the way through it, so a vehicle meets the volume square on.
        place(p, loop[i], {0, headingBetween(loop[before], loop[next]), 0});
        addComponent(p, trigger({3.6f, 3, 3.6f}));
        addChild(points, std::move(p));
    }
    addChild(group, std::move(points));

    // Trucks lead and cars follow: the cars slow for a truck ahead, the trucks for the gate.
    const std::size_t half = loop.size() / 2;
    addChild(group, vehicle(base, "Truck1", true, "orange", loop, 2));
    addChild(group, vehicle(base, "Car1", false, "blue", loop, 0));
    addChild(group, vehicle(base, "Truck2", true, "purple", loop, half + 2));
    addChild(group, vehicle(base, "Car2", false, "red", loop, half));
    addChild(group, crossingGate(base, lanePoint(kTurn, length * 0.25f), heading));
    return group;
}

}  // namespace levelgen
