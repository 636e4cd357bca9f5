#include "tools/levelgen/gameplay_scene.h"

#include "platform/vehicle/vehicle_garage.h"
#include "tools/levelgen/hud_builder.h"
#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/scene_objects.h"

namespace levelgen {

namespace {

using engine::Vec3;

std::string carPath(std::size_t index) { return "Cars/Car" + std::to_string(index + 1); }

// A vehicle as the drive controller expects it: the body with its rigid body, hull collider,
// drive controller and the player's input; the in-vehicle view as its first child (hidden),
// the four wheels by name, and the point the chase camera follows.
Json car(const engine::VehicleProfile& profile, std::size_t index) {
    const engine::VehicleBody& body = profile.body;
    Json o = object("Car" + std::to_string(index + 1));
    o["active"] = false;
    Json mesh = component("MeshFilter");
    mesh["mesh"] = profile.bodyMeshName();
    addComponent(o, mesh);
    addComponent(o, component("MeshRenderer"));
    addComponent(o, component("Rigidbody"));
    addComponent(o, component("MeshCollider"));
    Json drive = component("DriveController");
    drive["profile"] = profile.name;
    addComponent(o, drive);
    addComponent(o, component("PlayerDriveInput"));
    addComponent(o, component("AudioSource"));

    Json inside = object("InsideView");
    inside["active"] = false;
    float eye = body.groundClearance + body.height + body.cabinHeight * 0.55f;
    place(inside, {-0.3f * body.width * 0.5f, eye, body.cabinOffset + 0.15f});
    Json camera = component("Camera");
    camera["fov"] = 70;
    camera["near"] = 0.1;
    camera["far"] = 1200;
    addComponent(inside, camera);
    addChild(o, std::move(inside));

    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        Json wheel = object(names[i]);
        float x = (i % 2 == 0 ? -0.5f : 0.5f) * body.track;
        float z = (i < 2 ? 0.5f : -0.5f) * body.wheelbase;
        place(wheel, {x, body.wheelRadius, z});
        Json wheelMesh = component("MeshFilter");
        wheelMesh["mesh"] = profile.wheelMeshName();
        addComponent(wheel, wheelMesh);
        addComponent(wheel, component("MeshRenderer"));
        addChild(o, std::move(wheel));
    }
    Json follow = object("FollowPoint");
    place(follow, {0, body.groundClearance + body.height * 0.5f, 0});
    addChild(o, std::move(follow));
    return o;
}

Json chaseCamera(std::size_t vehicles) {
    Json o = object("OutSideCamera");
    o["tag"] = "MainCamera";
    place(o, {0, 40, -10});
    Json camera = component("Camera");
    camera["fov"] = 60;
    camera["far"] = 1200;
    addComponent(o, camera);
    Json follow = component("SmoothFollow");
    follow["distance"] = 6.5;
    follow["height"] = 2.4;
    follow["vehicles"] = Json::array();
    for (std::size_t i = 0; i < vehicles; ++i)
        follow["vehicles"].push_back(carPath(i) + "/FollowPoint");
    addComponent(o, follow);
    return o;
}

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
        const std::string path = levelPath(levels[i].number);
        Json info = Json::object();
        info["levelno"] = std::to_string(levels[i].number);
        info["startPoint"] = "SpawnPoints/Spawn" + std::to_string(i + 1) + "/Pose";
        info["checkPoints"] = Json::array();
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
    addComponent(o, hud);
    Json music = component("AudioSource");
    music["clip"] = "music_day";
    music["loop"] = true;
    music["volume"] = 0.5;
    addComponent(o, music);
    addComponent(o, component("Autopilot"));
    return o;
}

}  // namespace

Json buildGamePlayScene(const std::vector<LevelDescription>& levels,
                        const std::vector<Track>& tracks,
                        const std::vector<engine::VehicleProfile>& vehicles) {
    Json scene = Json::object();
    // The level driver comes first: its autopilot sets the inputs before the cars' physics
    // steps read them.
    scene["objects"].push_back(levelDriver(levels, tracks, vehicles.size()));
    scene["objects"].push_back(chaseCamera(vehicles.size()));
    Json cars = object("Cars");
    for (std::size_t i = 0; i < vehicles.size(); ++i) addChild(cars, car(vehicles[i], i));
    scene["objects"].push_back(std::move(cars));
    scene["objects"].push_back(spawnPoints(tracks));
    Json all = object("Levels");
    for (std::size_t i = 0; i < levels.size(); ++i)
        addChild(all, buildLevelObject(levels[i], tracks[i]));
    scene["objects"].push_back(std::move(all));
    scene["objects"].push_back(buildHud(kDriver));
    return scene;
}

engine::Result<std::string> generateGamePlay(const std::string& contentDir) {
    using R = engine::Result<std::string>;
    auto levels = loadLevels(contentDir + "/levels");
    if (!levels) return R::failure(levels.error());
    std::vector<Track> tracks;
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
