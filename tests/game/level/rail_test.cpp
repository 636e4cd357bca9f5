#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/level/autopilot_route.h"
#include "game/level/hud_camera_script.h"
#include "game/level/route_plan.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"

namespace game::test {
namespace {

using engine::Vec3;

constexpr int kVehicles = 6;
constexpr int kLevels = 10;
constexpr float kAngles[] = {20, -20, 45, -45};  // degrees from the way the straight goes
constexpr double kFrame = 1.0 / 60;
// The hit comes this far before the straight ends, so that it is the straight's rail the car
// meets, and slides along, and not the bend's.
constexpr float kHitBeforeEnd = 15;
constexpr float kSecondsAfterTurn = 2.5f;  // of game time: the hit, the slide along the rail
constexpr float kRolledDegrees = 45;       // the body leaning further is not on its wheels
constexpr float kLaunched = 1.0f;  // metres: a rail that throws the body this high is a ramp

enum class RailOutcome { Contained, Rolled, Over };

const char* nameOf(RailOutcome o) {
    switch (o) {
        case RailOutcome::Contained:
            return "contained";
        case RailOutcome::Rolled:
            return "rolled";
        case RailOutcome::Over:
            return "over";
    }
    return "?";
}

struct RailHit {
    std::string error;
    RailOutcome outcome = RailOutcome::Contained;
    float speed = 0;       // m/s at the turn
    float maxTilt = 0;     // degrees of the body's up from the vertical
    float maxLift = 0;     // metres the body rose above the deck
    float lateral = 0;     // metres from the straight's middle at most
    float alongAtEnd = 0;  // m/s along the straight when the run ends
};

// The level's first straight, from the driving line: where it starts, which way it goes and how
// long it runs before the line bends.
struct Straight {
    Vec3 start{0, 0, 0};
    Vec3 along{0, 0, 1};
    float length = 0;
};

Straight firstStraight(const std::vector<RoutePoint>& line) {
    Straight s;
    if (line.size() < 2) return s;
    s.start = line[0].position;
    Vec3 way = line[1].position - line[0].position;
    way.y = 0;
    s.along = glm::normalize(way);
    for (std::size_t i = 1; i < line.size(); ++i) {
        Vec3 d = line[i].position - s.start;
        float ahead = glm::dot(d, s.along);
        Vec3 side = d - s.along * ahead;
        side.y = 0;
        if (glm::length(side) > 0.3f) break;
        s.length = ahead;
    }
    return s;
}

// Vehicle `vehicle` on level `level` of the generated "GamePlay": full throttle from the spawn
// along the level's first straight, turned `angle` degrees towards a rail (on the straight's
// middle, at the speed it has reached) where the rail is met kHitBeforeEnd before the
// straight's end, then held at full throttle without steering.
RailHit hitRail(int level, int vehicle, float angle) {
    RailHit r;
    engine::Log log;
    log.setEchoToStderr(false);
    auto prefs = engine::makeMemoryPrefs();
    prefs->setInt("Vehicle", vehicle);
    prefs->setInt("Level", level);
    engine::ComponentRegistry registry;
    registerComponents(registry);
    auto runtime = GameRuntime::create(log, *prefs, registry, {TEST_CONTENT_DIR, false, false});
    if (!runtime) return {runtime.error()};
    engine::Engine& engine = (*runtime)->engine();
    (*runtime)->autopilot().on = false;
    if (auto s = engine.scenes().readBuildList(); !s) return {s.error()};
    if (auto s = engine.scenes().loadNow("GamePlay"); !s) return {s.error()};
    // The level's traffic stays home: a car met on the way is not a rail.
    if (engine::GameObject* traffic =
            engine.scene().find("Levels/Level" + std::to_string(level) + "/Traffic"))
        traffic->setActive(false);
    engine.frame(kFrame);  // the set-up: the chosen car stands on the spawn
    auto* driver = engine.scene().findFirst<HudCameraScript>();
    const LevelInfo* info = driver ? driver->activeLevel() : nullptr;
    AutopilotRoute* route = info ? levelRoute(*info) : nullptr;
    if (!route || !driver->Loader) return {"no level driver, car or driving line"};
    engine::GameObject& car = *driver->Loader;
    auto& drive = *car.getComponent<engine::DriveController>();
    auto& body = *car.getComponent<engine::Rigidbody>();
    car.getComponent<engine::PlayerDriveInput>()->setEnabled(false);
    const Straight straight = firstStraight(route->points);
    const float halfWidth = [&] {
        // Across the deck under the spawn: the rails stand just outside it.
        float w = 0;
        for (float x = 0.5f; x < 20; x += 0.25f) {
            Vec3 side = glm::cross(Vec3(0, 1, 0), straight.along) * x;
            if (!engine.service<engine::PhysicsWorld>()->raycast(
                    straight.start + side + Vec3(0, 0.5f, 0), {0, -1, 0}, 1.5f))
                break;
            w = x;
        }
        return w;
    }();
    const float deck = straight.start.y;
    const float run = halfWidth / std::tan(glm::radians(std::abs(angle)));
    const float turnAt = std::max(10.0f, straight.length - kHitBeforeEnd - run);
    bool turned = false;
    int framesAfter = 0;
    const Vec3 sideways = glm::cross(Vec3(0, 1, 0), straight.along);
    while (framesAfter < int(kSecondsAfterTurn / kFrame)) {
        driver->mytime = 1000;  // the budget never ends a run
        drive.throttleInput = 1;
        drive.steerInput = 0;
        engine.frame(kFrame);
        if (engine.scene().name() != "GamePlay") {
            r.outcome = RailOutcome::Over;  // fell into the fall-out: "Game Over"
            return r;
        }
        Vec3 p = car.transform().position();
        Vec3 d = p - straight.start;
        float ahead = glm::dot(d, straight.along);
        if (!turned) {
            if (ahead < turnAt) continue;
            if (ahead > turnAt + 40) return {"never reached the turn"};
            turned = true;
            r.speed = glm::length(body.velocity());
            Vec3 heading = engine::Quat(Vec3(0, glm::radians(angle), 0)) * straight.along;
            car.transform().setPositionAndRotation(
                straight.start + straight.along * ahead + Vec3(0, p.y - deck, 0),
                engine::lookRotation(heading));
            body.setVelocity(heading * r.speed);
            body.setAngularVelocity({0, 0, 0});
            continue;
        }
        ++framesAfter;
        r.alongAtEnd = glm::dot(body.velocity(), straight.along);
        if (ahead > straight.length) break;  // the bend's rails are another case
        float tilt = glm::degrees(
            std::acos(std::clamp(glm::dot(car.transform().up(), Vec3(0, 1, 0)), -1.0f, 1.0f)));
        r.maxTilt = std::max(r.maxTilt, tilt);
        r.maxLift = std::max(r.maxLift, p.y - deck);
        r.lateral = std::max(r.lateral, std::abs(glm::dot(d, sideways)));
        if (p.y < deck - 1.0f || r.lateral > halfWidth + 1.5f) {
            r.outcome = RailOutcome::Over;
            return r;
        }
    }
    if (r.maxTilt > kRolledDegrees) r.outcome = RailOutcome::Rolled;
    return r;
}

// Every vehicle driven at full throttle into the rail of the level's first straight at 20°
// and at 45° either way stays on the deck and on its wheels; one test per level, so that the
// levels run side by side. The level's table is printed whole, so that one run shows every
// case, with the speed along the straight before the turn and at the end (a glancing hit
// slides on along the rail), the most the body leaned and the most it rose off the deck.
class Rails : public ::testing::TestWithParam<int> {};

TEST_P(Rails, KeepEveryVehicleOnTheDeckAndOnItsWheels) {
    const int level = GetParam();
    std::string table;
    for (int vehicle = 1; vehicle <= kVehicles; ++vehicle) {
        char row[200];
        std::snprintf(row, sizeof row, "level %2d vehicle %d:", level, vehicle);
        table += row;
        for (float angle : kAngles) {
            SCOPED_TRACE("vehicle " + std::to_string(vehicle) + ", " + std::to_string(int(angle)) +
                         "°");
            RailHit h = hitRail(level, vehicle, angle);
            ASSERT_TRUE(h.error.empty()) << h.error;
            std::snprintf(row, sizeof row,
                          "  %+3d° %-9s (%4.1f→%4.1f m/s, tilt %4.1f°, lift %3.1f m)", int(angle),
                          nameOf(h.outcome), h.speed, h.alongAtEnd, h.maxTilt, h.maxLift);
            table += row;
            EXPECT_EQ(nameOf(h.outcome), std::string("contained"))
                << "tilt " << h.maxTilt << "°, lift " << h.maxLift << " m, lateral " << h.lateral
                << " m at " << h.speed << " m/s";
            // The rail's face is no ramp: it does not throw the car up off the deck.
            EXPECT_LT(h.maxLift, kLaunched) << "the rail threw the car up";
            // A glancing hit slides on along the rail: it neither catches on a joint between
            // two rails nor throws the car back across the road.
            if (std::abs(angle) < 30) {
                EXPECT_GT(h.alongAtEnd, 0.7f * h.speed) << "caught on the rail";
            }
        }
        table += "\n";
    }
    std::printf("%s", table.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Rails, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace game::test
