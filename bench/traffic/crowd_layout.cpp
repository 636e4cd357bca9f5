#include "crowd_layout.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bench {

namespace {

using Json = nlohmann::json;
using engine::Vec3;

// An 800 × 400 rectangle with its corners cut, driven round clockwise seen from above.
const std::vector<Vec3>& route() {
    static const std::vector<Vec3> points = {
        {-360, 0, -200}, {360, 0, -200}, {400, 0, -160}, {400, 0, 160},
        {360, 0, 200},   {-360, 0, 200}, {-400, 0, 160}, {-400, 0, -160},
    };
    return points;
}

Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json box(Vec3 size, bool trigger = false, Vec3 center = {0, 0, 0}) {
    Json c = {{"type", "BoxCollider"}, {"size", vec(size)}};
    if (trigger) c["isTrigger"] = true;
    if (center != Vec3(0)) c["center"] = vec(center);
    return c;
}

Json object(const std::string& name, Vec3 position, Json components, const char* tag = nullptr) {
    Json o = {{"name", name}, {"position", vec(position)}, {"components", std::move(components)}};
    if (tag) o["tag"] = tag;
    return o;
}

std::string numbered(const char* prefix, int i, int width) {
    // Printed rather than joined with operator+: on that GCC 12's optimiser warns of a memcpy
    // overlap that cannot happen (a false -Wrestrict, an error with -Werror).
    char name[64];
    std::snprintf(name, sizeof name, "%s%0*d", prefix, width, i);
    return name;
}

}  // namespace

Json crowdScene() {
    Json objects = Json::array();
    objects.push_back(object("Ground", {0, -0.5f, 0}, Json::array({box({1000, 1, 600})})));

    Json points = Json::array();
    for (std::size_t i = 0; i < route().size(); ++i)
        points.push_back({{"name", numbered("P", int(i), 1)}, {"position", vec(route()[i])}});
    objects.push_back({{"name", "Route"}, {"children", points}});
    for (std::size_t i = 0; i < route().size(); ++i) {
        objects.push_back(object(numbered("Signal", int(i), 1), route()[i] + Vec3(0, 2, 0),
                                 Json::array({box({10, 4, 10}, true)}), "signal"));
    }

    // Buildings inside and outside the loop, and barriers along the kerbs 4 units off the
    // lane: in the broadphase near the rays, out of their way.
    for (int i = 0; i < 60; ++i) {
        float x = -330 + 11.5f * float(i);
        float z = (i % 2 ? -120.0f : 120.0f) + float((i * 37) % 50) - 25;
        objects.push_back(
            object(numbered("Building", i, 3), {x, 5, z}, Json::array({box({8, 10, 8})})));
        objects.push_back(object(numbered("Outside", i, 3), {x, 5, (i % 2 ? -250.0f : 250.0f)},
                                 Json::array({box({8, 10, 12})})));
    }
    for (int i = 0; i < 20; ++i) {
        float x = -300 + 31.0f * float(i);
        float z = i % 2 ? -204.0f : 204.0f;
        objects.push_back(object(numbered("Barrier", i, 3), {x, 0.5f, z},
                                 Json::array({box({6, 1, 0.4f})}), "Hardle"));
    }

    // The vehicles, in platoons of five spread evenly along the four straight edges, clear of
    // the corners' signal volumes; each one's route starts at the waypoint ahead of it.
    struct Edge {
        int from;
        int platoons;
    };
    const Edge edges[] = {{0, 14}, {2, 6}, {4, 14}, {6, 6}};
    constexpr int kPerPlatoon = kVehicles / kPlatoons;
    constexpr float kClear = 15;  // from a corner's waypoint
    Json traffic = Json::array();
    int v = 0;
    for (const Edge& e : edges) {
        const Vec3 a = route()[std::size_t(e.from)], b = route()[std::size_t(e.from) + 1];
        const Vec3 heading = glm::normalize(b - a);
        const float usable = glm::distance(a, b) - 2 * kClear;
        const float pitch = usable / float(e.platoons);
        const int next = e.from + 1;
        Json waypoints = Json::array();
        for (std::size_t k = 0; k < route().size(); ++k)
            waypoints.push_back("Route/" +
                                numbered("P", int((std::size_t(next) + k) % route().size()), 1));
        const float yaw = std::atan2(heading.x, heading.z) * 180 / std::numbers::pi_v<float>;
        for (int p = 0; p < e.platoons; ++p) {
            const float lead = kClear + float(kPerPlatoon - 1) * kPlatoonGap + float(p) * pitch;
            for (int place = 0; place < kPerPlatoon; ++place, ++v) {
                const Vec3 at = a + heading * (lead - float(place) * kPlatoonGap);
                Json vehicle = object(
                    numbered("Car", v, 3), at,
                    Json::array({
                        {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                        box({2, 1.5f, 4}, false, {0, 0.75f, 0}),
                        {{"type", "WayPointsDriver"}, {"waypoints", waypoints}},
                    }),
                    "Truck");
                vehicle["rotation"] = vec({0, yaw, 0});
                traffic.push_back(std::move(vehicle));
            }
        }
    }
    objects.push_back({{"name", "Traffic"}, {"children", traffic}});
    return {{"objects", objects}};
}

}  // namespace bench
