/*
 * Builds the small level as JSON in memory and loads it through the engine's own scene loader, so
 * tests use components set up the way a scene file sets them up. The constructors prepare the
 * content folder, register component types, read the build list and set the prefs that choose
 * level and vehicle. loadLevel then turns a LevelSetup into a list of objects, hands it to
 * loadObjects and runs one frame. The accessors at the end look objects up by the names given
 * there.
 */
#include "tests/game/interactions/interaction_world.h"

#include <filesystem>

#include "game/interactions/register_interaction_components.h"
#include "game/level/register_level_components.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/register_ui_components.h"

namespace game::test {

namespace fs = std::filesystem;
using engine::Vec3;

// Empty lists leave their key out altogether, so the loader sees an object without "components" or
// "children" rather than one with an empty array.
Json sceneObject(const std::string& name, const std::vector<Json>& components,
                 const std::vector<Json>& children) {
    Json o = {{"name", name}};
    if (!components.empty()) o["components"] = components;
    if (!children.empty()) o["children"] = children;
    return o;
}

Json trigger(const std::string& name, const std::string& tag, Vec3 position, Vec3 size) {
    Json o = sceneObject(
        name, {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}}});
    o["tag"] = tag;
    o["position"] = {position.x, position.y, position.z};
    return o;
}

namespace {

Json text(const std::string& name) { return sceneObject(name, {{{"type", "Text"}}}); }

// Takes its argument by value, as `at` does, so the calls can be nested around a temporary and
// leave the caller's object unchanged.
Json hidden(Json o) {
    o["active"] = false;
    return o;
}

Json at(Json o, Vec3 p) {
    o["position"] = {p.x, p.y, p.z};
    return o;
}

}  // namespace

InteractionContent::InteractionContent() {
    for (const char* folder : {"vehicles", "clips", "materials", "fonts"})
        content.link(folder, fs::path(TEST_CONTENT_DIR) / folder);
    // "GamePlay" is at index 0, the index loadObjects passes to loadNow. It has no scene file here
    // because its objects come from memory, while "Game Over" is written out as a file.
    content.write("scenes/build_list.json", R"({"scenes": ["GamePlay", "Game Over"]})");
    content.write("scenes/Game Over.json", R"({"objects": [{"name": "Result"}]})");
}

// InteractionContent is the first base class, so its folder is filled before EngineFixture
// receives the path. Swapping the bases would hand over a path that has not been constructed yet.
InteractionWorld::InteractionWorld() : EngineFixture(content.path) {
    engine::registerUiComponents(registry);
    registerLevelComponents(registry);
    registerInteractionComponents(registry);
    // ADD_FAILURE is used because the ASSERT macros return from the function, which a constructor
    // does not allow.
    if (auto listed = engine->scenes().readBuildList(); !listed) ADD_FAILURE() << listed.error();
    // Level 1 agrees with the only "levelno" and with the spawn group "Level1" built in loadLevel;
    // another number would need both to change.
    prefs->setInt("Level", 1);
    prefs->setInt("Vehicle", 1);
    prefs->setInt("Mode", 0);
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
    // The end point lies at z = 400, far beyond the volumes at z = 6 that tests drive through.
    levelChildren.push_back(hidden(at(sceneObject("End", {}, {}), {0, 1, 400})));
    levelChildren.back()["tag"] = "EndPoint";
    for (int i = 1; i <= setup.checkpoints; ++i) {
        std::string name = "CheckPoint" + std::to_string(i);
        // Names count from 1 and the spacing is 20 units: three checkpoints stand at z = 20, 40
        // and 60, and the car meets them in list order.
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
    // An override with the same key replaces the default above, and a new key is added. An empty
    // object changes nothing.
    for (auto it = setup.forceFields.begin(); it != setup.forceFields.end(); ++it)
        forceFields[it.key()] = it.value();
    Json carComponents = {{{"type", "Rigidbody"}, {"useGravity", setup.gravity}, {"mass", 1000}},
                          {{"type", "BoxCollider"}, {"size", {1.6, 1.0, 3.8}}},
                          {{"type", "AudioSource"}},
                          forceFields};
    if (setup.driveController)
        carComponents.push_back({{"type", "DriveController"}, {"profile", "car1"}});
    for (const auto& c : setup.carComponents) carComponents.push_back(c);
    Json car = hidden(sceneObject("Car", carComponents, setup.carChildren));

    // The paths in these fields name objects in the list below, so renaming or moving one there
    // means changing it here, and in forceFields where it is used too.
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
    // What a test expects to appear, such as "Failed", "Result" and "FinishCam", starts hidden.
    // Parents are left at the origin, so a child's position here is also its world position; the
    // coin counter's target is at (0, 12, 0).
    Json objects = {
        sceneObject("HUD", {hudScript, {{"type", "AudioSource"}}}),
        sceneObject("Canvas", {},
                    {text("Time"), text("Coins"), text("Score"), text("Go"),
                     sceneObject("Controls"), hidden(sceneObject("Failed")),
                     hidden(sceneObject("Result")), at(sceneObject("CoinTarget"), {0, 12, 0})}),
        hidden(sceneObject("ResultScript")),
        at(sceneObject("Camera", {{{"type", "SmoothFollow"}, {"vehicles", {"Car"}}}}), {3, 2, -6}),
        sceneObject("Rig"),
        hidden(sceneObject("FinishCam")),
        sceneObject("Spawns", {},
                    {sceneObject("Level1", {}, {at(sceneObject("Pose"), setup.spawn)})}),
        hidden(sceneObject("Level", {}, levelChildren)),
        sceneObject("Templates", {},
                    {hidden(sceneObject("Broken", {},
                                        {sceneObject("Piece", {{{"type", "Rigidbody"}},
                                                               {{"type", "BoxCollider"}}})}))}),
        car,
    };
    for (const auto& o : setup.objects) objects.push_back(o);
    loadObjects(objects);
    // A test may push the car straight after this call, so the frame that shows it has to run
    // here.
    frames(1);
}

// These accessors dereference the lookup directly, so they need a scene from loadLevel, not one
// made with loadObjects alone.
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

}  // namespace game::test
