#pragma once

// A small "GamePlay" level for the vehicle interaction tests: the level driver with one level,
// the chase camera, HUD labels, a car (hidden until the driver shows it, as in the game) with
// the trigger handler, and a content folder whose build list has a minimal "Game Over" scene.
// The physics, meshes, garage and recording null audio are real.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/interactions/force.h"
#include "game/level/hud_camera_script.h"
#include "game/level/smooth_follow.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/physics_mixins.h"
#include "tests/support/screen_mixins.h"

namespace game::test {

using Json = nlohmann::json;

inline constexpr double kFrame = 1.0 / 60;

// Scene-file pieces.
// Lists, not Json values: a braced list of one Json is that one value, not an array of it, for
// clang (as the standard now says) while gcc makes the array.
Json sceneObject(const std::string& name, const std::vector<Json>& components = {},
                 const std::vector<Json>& children = {});
Json trigger(const std::string& name, const std::string& tag, engine::Vec3 position,
             engine::Vec3 size = {6, 4, 0.4f});

struct LevelSetup {
    int checkpoints = 0;           // "CheckPoint" volumes on the level's list, 20 units apart
    float levelTime = 90;          // seconds
    bool driveController = false;  // a drive controller on the car (profile car1)
    bool gravity = false;          // the car falls (true) or glides where it is pushed (false)
    engine::Vec3 spawn{0, 1, 0};
    Json forceFields = Json::object();   // overrides of the car's Force fields
    Json carComponents = Json::array();  // more components on the car
    Json carChildren = Json::array();
    Json objects = Json::array();  // more scene objects
};

// The game's vehicles, clips, materials and fonts, and a build list of our own.
struct InteractionContent {
    InteractionContent();
    engine::test::TempDir content;
};

class InteractionWorld
    : protected InteractionContent,
      public engine::test::EngineFixture<engine::test::LogLines, engine::test::NoFaults,
                                         engine::test::RecordedAudio, engine::test::Driving> {
  protected:
    InteractionWorld();

    // Builds the level scene and runs its first frame (the driver's set-up shows the car).
    void loadLevel(const LevelSetup& setup = {});
    void loadObjects(const Json& objects);
    // Frames until `done` holds or `seconds` of game time have passed; false on time out.
    template <class F>
    bool runUntil(F&& done, double seconds, double dt = kFrame) {
        for (double t = 0; t < seconds; t += dt) {
            if (done()) return true;
            engine->frame(dt);
        }
        return done();
    }

    engine::GameObject& find(const std::string& path) const { return object(path); }
    engine::GameObject& car() const { return find("Car"); }
    Force& force() const;
    HudCameraScript& hud() const;
    SmoothFollow& follow() const;
    engine::Rigidbody& body() const;
    double now() const { return engine->time().time; }
};

}  // namespace game::test
