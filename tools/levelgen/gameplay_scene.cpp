/*
 * Builds the level-driving scene as JSON text. The levels are loaded first, a track is built from
 * each, and then the garage is read; the first failure ends the run and its error is passed on.
 * Levels and tracks travel as two lists paired by index, which the level driver's table, the spawn
 * points and the level objects all depend on. The driver reaches the rest of the scene through
 * path strings, so those have to follow the names given to the objects.
 */
#include "tools/levelgen/gameplay_scene.h"

#include "platform/vehicle/vehicle_garage.h"
#include "tools/levelgen/car_builder.h"
#include "tools/levelgen/hud_builder.h"
#include "tools/levelgen/interaction_builder.h"
#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

using engine::Vec3;

// Spawn names count from 1 by position in the list, not by level number. The child Pose has no
// offset of its own, so it stands exactly where its spawn does; the driver's startPoint links to
// it.
Json spawnPoints(const std::vector<Track>& tracks) {
    Json o = object("SpawnPoints");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Json spawn = object("Spawn" + std::to_string(i + 1));
        place(spawn, tracks[i].spawn.position, {0, tracks[i].spawn.heading, 0});
        addChild(spawn, object("Pose"));
        addChild(o, std::move(spawn));
    }
    return o;
}

// tracks must be at least as long as levels, since it is read by the same index without a check.
Json levelDriver(const std::vector<LevelDescription>& levels, const std::vector<Track>& tracks,
                 std::size_t vehicles) {
    Json o = object(kDriver);
    Json hud = component("HudCameraScript");
    hud["pauseMenu"] = hud::kPauseMenu;
    hud["OutSideCamera"] = "OutSideCamera";
    hud["timeRemaning"] = hud::kTimeLabel;
    hud["click"] = "click";
    hud["Loading"] = hud::kLoading;
    hud["loaderspawnobj"] = "SpawnPoints";
    hud["Cars"] = Json::array();
    for (std::size_t i = 0; i < vehicles; ++i) hud["Cars"].push_back(carPath(i));
    hud["levels"] = Json::array();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Checkpoints and the end point sit under the level's own number, the spawn under its
        // place in the list. If the third entry is level 7, its paths start with levelPath(7)
        // while its start is "SpawnPoints/Spawn3/Pose".
        const std::string path = levelPath(levels[i].number);
        Json info = Json::object();
        info["levelno"] = std::to_string(levels[i].number);
        info["startPoint"] = "SpawnPoints/Spawn" + std::to_string(i + 1) + "/Pose";
        info["checkPoints"] = Json::array();
        // Checkpoint names also count from 1, in track order; a track without checkpoints leaves
        // the list empty.
        for (std::size_t c = 0; c < tracks[i].checkpoints.size(); ++c)
            info["checkPoints"].push_back(path + "/CheckPoints/CheckPoint" + std::to_string(c + 1));
        info["EndPoint"] = path + "/EndPoint";
        info["levelTime"] = rounded(levels[i].time);
        hud["levels"].push_back(std::move(info));
    }
    hud["controls"] = hud::kControls;
    hud["levelfailedimage"] = hud::kLevelFailed;
    hud["GoText"] = hud::kGoText;
    hud["skybox"] = Json::array({"day_sky", "night_sky"});
    hud["GameOverPanel"] = hud::kGameOverPanel;
    hud["GameOverScript"] = hud::kGameOverScript;
    hud["LoadingBar"] = hud::kLoadingBar;
    hud["LoadingValue"] = hud::kLoadingValue;
    hud["Counter"] = "beep";
    hud["goClip"] = "beep_go";
    hud["modeMusic"] = Json::array({"music_day", "music_night"});
    addComponent(o, hud);
    // Held back until the countdown ends; the level driver picks the clip by the mode.
    addComponent(o, loopingSound("music_day", Loop::Music, 0.5, false));
    addComponent(o, component("Autopilot"));
    Json wrongWay = component("WrongWay");
    wrongWay["banner"] = hud::kWrongWay;
    addComponent(o, wrongWay);
    Json gauges = component("DriveGauges");
    gauges["speedLabel"] = hud::kSpeedLabel;
    gauges["progressFill"] = hud::kProgressFill;
    addComponent(o, gauges);
    return o;
}

}  // namespace

// Expects levels and tracks in the same order and of the same length. The cars are added in garage
// order, the order in which the driver lists their paths.
Json buildGamePlayScene(const std::vector<LevelDescription>& levels,
                        const std::vector<Track>& tracks,
                        const std::vector<engine::VehicleProfile>& vehicles) {
    Json scene = Json::object();
    // The level driver comes first: its autopilot sets the inputs before the cars' physics
    // steps read them.
    scene["objects"].push_back(levelDriver(levels, tracks, vehicles.size()));
    scene["objects"].push_back(buildChaseCamera(vehicles.size()));
    Json cars = object("Cars");
    for (std::size_t i = 0; i < vehicles.size(); ++i) addChild(cars, buildCar(vehicles[i], i));
    scene["objects"].push_back(std::move(cars));
    scene["objects"].push_back(spawnPoints(tracks));
    Json all = object("Levels");
    // Uses the same pairing as the driver's table, so that the geometry of a level and its listed
    // checkpoints come from one track.
    for (std::size_t i = 0; i < levels.size(); ++i)
        addChild(all, buildLevelObject(levels[i], tracks[i]));
    scene["objects"].push_back(std::move(all));
    // The best drive's ghost: an empty object until GO, when it copies the driven car's look.
    Json ghost = object("Ghost");
    addComponent(ghost, component("GhostCar"));
    scene["objects"].push_back(std::move(ghost));
    scene["objects"].push_back(buildHud(kDriver));
    Json restart = object("InstantRestart");
    addComponent(restart, component("InstantRestart"));
    scene["objects"].push_back(std::move(restart));
    scene["objects"].push_back(templates());
    return scene;
}

// Returns the scene's text, or the error of the first step that failed; no partial scene comes
// back.
engine::Result<std::string> generateGamePlay(const std::string& contentDir) {
    using R = engine::Result<std::string>;
    auto levels = loadLevels(contentDir + "/levels");
    if (!levels) return R::failure(levels.error());
    std::vector<Track> tracks;
    // Tracks are appended in level order, which creates the pairing by index. Skipping a bad level
    // here instead of returning would shift the tracks after it onto the wrong levels.
    for (const LevelDescription& level : *levels) {
        auto track = buildLevelTrack(level);
        if (!track) return R::failure(track.error());
        tracks.push_back(std::move(*track));
    }
    auto garage = engine::VehicleGarage::load(contentDir);
    if (!garage) return R::failure(garage.error());
    return writeJson(buildGamePlayScene(*levels, tracks, garage->vehicles()));
}

}  // namespace levelgen
