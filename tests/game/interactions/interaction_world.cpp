#include "tests/game/interactions/interaction_world.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "game/interactions/register_interaction_components.h"
#include "game/level/register_level_components.h"
#include "platform/audio/register_audio_components.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/register_ui_components.h"

namespace game::test {

namespace fs = std::filesystem;
using engine::Vec3;

Json object(const std::string& name, Json components, Json children) {
    Json o = {{"name", name}};
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

Json trigger(const std::string& name, const std::string& tag, Vec3 position, Vec3 size) {
    Json o = object(
        name, {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}}});
    o["tag"] = tag;
    o["position"] = {position.x, position.y, position.z};
    return o;
}

namespace {

Json text(const std::string& name) { return object(name, {{{"type", "Text"}}}); }

Json hidden(Json o) {
    o["active"] = false;
    return o;
}

Json at(Json o, Vec3 p) {
    o["position"] = {p.x, p.y, p.z};
    return o;
}

}  // namespace

InteractionWorld::InteractionWorld() {
    log.setEchoToStderr(false);
    engine::DrivingFacilities::registerComponents(registry);
    engine::registerUiComponents(registry);
    engine::registerAudioComponents(registry);
    registerLevelComponents(registry);
    registerInteractionComponents(registry);

    // The game's vehicles, clips and materials, and a build list of our own.
    char pattern[] = "/tmp/interactions-test-XXXXXX";
    contentDir = mkdtemp(pattern);
    for (const char* folder : {"vehicles", "clips", "materials", "fonts"})
        fs::create_directory_symlink(fs::path(TEST_CONTENT_DIR) / folder,
                                     fs::path(contentDir) / folder);
    fs::create_directory(fs::path(contentDir) / "scenes");
    std::ofstream(fs::path(contentDir) / "scenes" / "build_list.json")
        << R"({"scenes": ["GamePlay", "Game Over"]})";
    std::ofstream(fs::path(contentDir) / "scenes" / "Game Over.json")
        << R"({"objects": [{"name": "Result"}]})";

    engine = std::make_unique<engine::Engine>(log, *prefs, registry, contentDir);
    if (auto listed = engine->scenes().readBuildList(); !listed) ADD_FAILURE() << listed.error();
    auto installed = engine::DrivingFacilities::install(*engine, false);
    if (!installed) {
        ADD_FAILURE() << installed.error();
    } else {
        driving = std::move(installed.value());
    }
    auto backend = std::make_unique<engine::NullAudioBackend>();
    sound = backend.get();
    audio = std::make_unique<engine::Audio>(*engine, std::move(backend));

    prefs->setInt("Level", 1);
    prefs->setInt("Vehicle", 1);
    prefs->setInt("Mode", 0);
}

InteractionWorld::~InteractionWorld() {
    EXPECT_EQ(engine->faultCount(), expectedFaults)
        << "hooks that ended on an empty reference or an error";
    if (engine->faultCount() != expectedFaults)
        for (const auto& line : log.captured()) ADD_FAILURE() << line;
    engine->destroyScene();
    audio.reset();
    driving.reset();
    engine.reset();
    fs::remove_all(contentDir);
}

void InteractionWorld::loadObjects(const Json& objects) {
    auto content = engine::loadSceneText(Json{{"objects", objects}}.dump(), "GamePlay.json",
                                         registry, engine->assets());
    ASSERT_TRUE(content.ok()) << content.error();
    engine->scenes().loadNow(std::move(*content), "GamePlay", 0);
}

void InteractionWorld::loadLevel(const LevelSetup& setup) {
    Json checkpointPaths = Json::array();
    Json levelChildren = Json::array();
    levelChildren.push_back(hidden(at(object("End", {}, {}), {0, 1, 400})));
    levelChildren.back()["tag"] = "EndPoint";
    for (int i = 1; i <= setup.checkpoints; ++i) {
        std::string name = "CheckPoint" + std::to_string(i);
        Json cp = trigger(name, "CheckPoint", {0, 1, 20.0f * float(i)});
        // Only the current target is shown; passing one shows the next.
        if (i > 1) cp["active"] = false;
        levelChildren.push_back(cp);
        checkpointPaths.push_back("Level/" + name);
    }

    Json forceFields = {{"type", "Force"},
                        {"ForcePulse", 10},
                        {"camrcc", "Rig"},
                        {"camanim", "FinishCam"},
                        {"prefab", "Templates/Broken"},
                        {"speed", 30},
                        {"TargetPos", "Canvas/CoinTarget"},
                        {"coinstext", "Canvas/Coins"},
                        {"cameraFollow", "Camera"},
                        {"BoxHit", "box_smash"},
                        {"CoinsPickClip", "coin"}};
    for (auto it = setup.forceFields.begin(); it != setup.forceFields.end(); ++it)
        forceFields[it.key()] = it.value();
    Json carComponents = {{{"type", "Rigidbody"}, {"useGravity", setup.gravity}, {"mass", 1000}},
                          {{"type", "BoxCollider"}, {"size", {1.6, 1.0, 3.8}}},
                          {{"type", "AudioSource"}},
                          forceFields};
    if (setup.driveController)
        carComponents.push_back({{"type", "DriveController"}, {"profile", "car1"}});
    for (const auto& c : setup.carComponents) carComponents.push_back(c);
    Json car = hidden(object("Car", carComponents, setup.carChildren));

    Json hudScript = {{"type", "HudCameraScript"},
                      {"OutSideCamera", "Camera"},
                      {"timeRemaning", "Canvas/Time"},
                      {"click", "click"},
                      {"loaderspawnobj", "Spawns"},
                      {"Cars", {"Car"}},
                      {"levels",
                       {{{"levelno", "1"},
                         {"checkPoints", checkpointPaths},
                         {"EndPoint", "Level/End"},
                         {"levelTime", setup.levelTime}}}},
                      {"controls", "Canvas/Controls"},
                      {"levelfailedimage", "Canvas/Failed"},
                      {"GoText", "Canvas/Go"},
                      {"skybox", {"day_sky"}},
                      {"GameOverPanel", "Canvas/Result"},
                      {"GameOverScript", "ResultScript"},
                      {"Counter", "beep"}};
    Json objects = {
        object("HUD", {hudScript, {{"type", "AudioSource"}}}),
        object("Canvas", {},
               {text("Time"), text("Coins"), text("Score"), text("Go"), object("Controls"),
                hidden(object("Failed")), hidden(object("Result")),
                at(object("CoinTarget"), {0, 12, 0})}),
        hidden(object("ResultScript")),
        at(object("Camera", {{{"type", "SmoothFollow"}, {"vehicles", {"Car"}}}}), {3, 2, -6}),
        object("Rig"),
        hidden(object("FinishCam")),
        object("Spawns", {}, {object("Level1", {}, {at(object("Pose"), setup.spawn)})}),
        hidden(object("Level", {}, levelChildren)),
        object("Templates", {},
               {hidden(object(
                   "Broken", {},
                   {object("Piece", {{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}}})}))}),
        car,
    };
    for (const auto& o : setup.objects) objects.push_back(o);
    loadObjects(objects);
    frames(1);
}

void InteractionWorld::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) engine->frame(dt);
}

engine::GameObject& InteractionWorld::find(const std::string& path) const {
    engine::GameObject* o = engine->scene().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

Force& InteractionWorld::force() const { return *car().getComponent<Force>(); }
HudCameraScript& InteractionWorld::hud() const {
    return *find("HUD").getComponent<HudCameraScript>();
}
SmoothFollow& InteractionWorld::follow() const {
    return *find("Camera").getComponent<SmoothFollow>();
}
engine::Rigidbody& InteractionWorld::body() const {
    return *car().getComponent<engine::Rigidbody>();
}

int InteractionWorld::played(const std::string& clip) const {
    int n = 0;
    for (const auto& r : sound->started()) n += r.clip == clip;
    return n;
}

int InteractionWorld::logged(const std::string& line) const {
    int n = 0;
    for (const auto& l : log.captured()) n += l == line;
    return n;
}

}  // namespace game::test
