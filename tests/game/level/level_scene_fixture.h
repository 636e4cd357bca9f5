#pragma once

// A small driving scene for the level driver's tests: the driver object with its audio
// source, the HUD labels and panels, three hidden cars whose first child is the in-vehicle
// view, the chase camera, one spawn object per level and three levels whose end points sit
// under hidden parents. It is written as "GamePlay" into a content folder of its own, beside
// a tiny "Main Menu", so restart and menu loads have somewhere to go.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/level/hud_camera_script.h"
#include "game/level/register_level_components.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_mixins.h"

namespace game::test {

inline const char* kGamePlayScene = R"({"objects": [
  {"name": "Driver", "components": [
    {"type": "AudioSource", "clip": "music_day", "loop": true, "playOnStart": true},
    {"type": "HudCameraScript",
     "pauseMenu": "HUD/pauseMenu", "OutSideCamera": "OutSideCamera", "timeRemaning": "HUD/timeRemaning",
     "click": "click", "Loading": "HUD/Loading", "loaderspawnobj": "loaderspawnobj",
     "Cars": ["Cars/Car1", "Cars/Car2", "Cars/Car3"],
     "levels": [
       {"levelno": "1", "EndPoint": "Level1/End", "levelTime": 90},
       {"levelno": "2", "EndPoint": "Level2/End", "levelTime": 45.5},
       {"levelno": "3", "EndPoint": "Level3/End", "levelTime": 600}],
     "controls": "HUD/controls", "levelfailedimage": "HUD/levelfailedimage", "GoText": "HUD/GoText",
     "skybox": ["day_sky", "night_sky"],
     "GameOverPanel": "HUD/GameOverPanel", "GameOverScript": "GameOverScript",
     "LoadingBar": "HUD/Loading/LoadingBar", "LoadingValue": "HUD/Loading/LoadingValue",
     "Counter": "beep", "goClip": "beep_go", "modeMusic": ["music_day", "music_night"]}]},
  {"name": "HUD", "children": [
    {"name": "timeRemaning", "components": [{"type": "Text", "text": ""}]},
    {"name": "GoText", "components": [{"type": "Text", "text": "Ready"}]},
    {"name": "controls"},
    {"name": "pauseMenu", "active": false},
    {"name": "Loading", "active": false, "children": [
      {"name": "LoadingBar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 100}]},
      {"name": "LoadingValue", "components": [{"type": "Text", "text": ""}]}]},
    {"name": "GameOverPanel", "active": false},
    {"name": "levelfailedimage", "active": false}]},
  {"name": "GameOverScript", "active": false},
  {"name": "Cars", "position": [0, 0, -50], "children": [
    {"name": "Car1", "active": false, "position": [-4, 0, 0], "children": [{"name": "Inside"}, {"name": "Body"}]},
    {"name": "Car2", "active": false, "position": [0, 0, 0], "children": [{"name": "Inside"}, {"name": "Body"}]},
    {"name": "Car3", "active": false, "position": [4, 0, 0], "children": [{"name": "Inside"}, {"name": "Body"}]}]},
  {"name": "OutSideCamera", "tag": "MainCamera", "components": [
    {"type": "SmoothFollow", "distance": 5, "height": 2, "vehicles": ["Cars/Car1", "Cars/Car2", "Cars/Car3"]}]},
  {"name": "loaderspawnobj", "children": [
    {"name": "Spawn1", "position": [100, 0, 0], "children": [{"name": "Pose", "position": [0, 2, 10], "rotation": [0, 90, 0]}]},
    {"name": "Spawn2", "position": [200, 0, 0], "rotation": [0, 180, 0], "children": [{"name": "Pose", "position": [1, 1, 5], "rotation": [0, 30, 0]}]},
    {"name": "Spawn3", "position": [300, 5, 0], "children": [{"name": "Pose", "position": [0, 0, -20], "rotation": [10, 270, 0]}]}]},
  {"name": "Level1", "active": false, "children": [{"name": "End", "tag": "EndPoint", "position": [100, 0, 300]}]},
  {"name": "Level2", "active": false, "children": [{"name": "End", "tag": "EndPoint", "position": [200, 0, 300]}]},
  {"name": "Level3", "active": false, "children": [{"name": "End", "tag": "EndPoint", "position": [300, 0, 300]}]}
]})";

inline const char* kMainMenuScene = R"({"objects": [{"name": "MenuMarker"}]})";

// One frame at 60 frames per second, the headless rate.
inline constexpr double kFrame = 1.0 / 60;

// The content folder: the two scenes, and the real clips and sky materials, so names are
// checked as in the game.
struct LevelContent {
    LevelContent() {
        content.write("scenes/GamePlay.json", kGamePlayScene);
        content.write("scenes/Main Menu.json", kMainMenuScene);
        content.link("clips", std::string(TEST_CONTENT_DIR) + "/clips");
        content.link("materials", std::string(TEST_CONTENT_DIR) + "/materials");
    }
    engine::test::TempDir content;
};

struct LevelSceneFixture
    : LevelContent,
      engine::test::EngineFixture<engine::test::LogLines, engine::test::NoFaults,
                                  engine::test::SceneText, engine::test::Rendering,
                                  engine::test::HeadlessAppService, engine::test::RecordedAudio> {
    LevelSceneFixture() : EngineFixture(content.path) {
        registerLevelComponents(registry);
        engine::registerUiComponents(registry);
        engine->scenes().setBuildList({"Main Menu", "GamePlay"});
    }

    void writeScene(const std::string& name, const std::string& json) {
        content.write("scenes/" + name + ".json", json);
    }

    // Loads "GamePlay" as the game does; nothing has run yet, not even the set-up.
    void loadLevel() {
        auto loaded = engine->scenes().loadNow("GamePlay");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }

    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    HudCameraScript& driver() { return *object("Driver").getComponent<HudCameraScript>(); }
    engine::Text& text(const std::string& path) {
        return *object(path).getComponent<engine::Text>();
    }
    std::string timeLabel() { return text("HUD/timeRemaning").text; }
    SmoothFollow& chase() { return *object("OutSideCamera").getComponent<SmoothFollow>(); }

    int clicks() const { return played("click"); }
};

}  // namespace game::test
