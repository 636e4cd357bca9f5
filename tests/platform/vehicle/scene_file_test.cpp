/*
 * Scene text in JSON goes through loadSceneText, which resolves component, field and asset names
 * against a registry and a catalog, and gives either content or an error. The first test hands
 * good content to the scene manager, runs it and reads the live objects back; the second expects
 * errors and builds no scene. The last test does without the fixture and assembles its own engine,
 * so there the order of setup and teardown is part of what is tested.
 */
#include <gtest/gtest.h>

#include "platform/core/asset_catalog.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_manager.h"
#include "platform/debug/debug_lines.h"
#include "platform/vehicle/driving_facilities.h"
#include "vehicle_fixture.h"

namespace engine::test {
namespace {

// The fixture's road goes with the scene change; the floor here is 30 × 30. Scene files name
// the physics, mesh and vehicle components and their fields as registered.
class SceneFileTest : public VehicleFixture {
  protected:
    // The base fixture has already loaded the garage, so here its meshes and the built-in ones are
    // registered against this catalog, before a scene can name "plane" or "car2".
    SceneFileTest() : catalog(TEST_CONTENT_DIR) {
        addBuiltinMeshes(meshes, &catalog);
        garage.registerMeshes(meshes, &catalog);
    }
    // Takes the bare objects, separated by commas, and adds the surrounding document. "Test.json"
    // is just a label for error messages; no such file is opened.
    Result<SceneContent> load(const std::string& objects) {
        return loadSceneText("{\"objects\": [" + objects + "]}", "Test.json", registry, catalog);
    }
    AssetCatalog catalog;
};

TEST_F(SceneFileTest, ObjectsFromAFileFallLandTriggerAndDrive) {
    // The floor covers z 45 to 75, so the car at z = 50 has 25 ahead of it. The zone spans x 4 to
    // 8 and y 0 to 1, right under the crate.
    auto content = load(R"(
        {"name": "Floor", "position": [0, 0, 60], "scale": [3, 1, 3],
         "components": [{"type": "MeshFilter", "mesh": "plane"}, {"type": "MeshCollider"}]},
        {"name": "Crate", "position": [6, 4, 60],
         "components": [{"type": "MeshFilter", "mesh": "box"},
                        {"type": "Rigidbody", "mass": 20, "isKinematic": false},
                        {"type": "MeshCollider"}]},
        {"name": "Zone", "position": [6, 0.5, 60],
         "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true},
                        {"type": "EntryRecorder"}]},
        {"name": "Car", "position": [0, 0.1, 50],
         "components": [{"type": "MeshFilter", "mesh": "car2"}, {"type": "Rigidbody"},
                        {"type": "MeshCollider"}, {"type": "DriveController", "profile": "car2"}],
         "children": [{"name": "WheelFL", "components": [{"type": "MeshFilter", "mesh": "car2_wheel"}]}]}
    )");
    ASSERT_TRUE(content) << content.error();
    engine->scenes().loadNow(std::move(*content), "Test", 0);
    // The crate lands and the car settles before the throttle is touched.
    run(2);
    GameObject* crate = engine->scene().find("Crate");
    // The crate's position is its centre, so a box one unit high rests at 0.5.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    // The whole list is compared: a second entry by the crate, or one by the car, fails too.
    EXPECT_EQ(engine->scene().find("Zone")->getComponent<EntryRecorder>()->triggers,
              std::vector<std::string>{"Crate"});
    auto* drive = engine->scene().find("Car")->getComponent<DriveController>();
    EXPECT_FLOAT_EQ(drive->handling().mass, garage.find("car2")->handling.mass);
    // Four are expected although the scene lists WheelFL alone, so the count does not depend on
    // wheel objects in the file.
    EXPECT_EQ(drive->wheelsOnGround(), 4);
    drive->throttleInput = 1;
    run(2);
    EXPECT_GT(drive->forwardSpeed(), 5);
}

TEST_F(SceneFileTest, BadValuesAreRefusedByTheLoader) {
    struct Case {
        const char* name;
        const char* object;
        // A fragment looked for anywhere in the error: the bad name itself, or for a wrong kind of
        // value the field that holds it.
        const char* message;
    };
    const Case cases[] = {
        // Typos in field names do not pass.
        {"unknown field",
         R"({"name": "A", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})", "sise"},
        // A mesh or a vehicle profile that does not exist.
        {"unknown mesh",
         R"({"name": "A", "components": [{"type": "MeshFilter", "mesh": "teapot"}]})", "teapot"},
        {"unknown profile",
         R"({"name": "A", "components": [{"type": "DriveController", "profile": "car9"}]})",
         "car9"},
        {"wrong kind", R"({"name": "A", "components": [{"type": "Rigidbody", "mass": "heavy"}]})",
         "mass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = load(c.object);
        ASSERT_FALSE(content);
        EXPECT_NE(content.error().find("Test.json"), std::string::npos) << content.error();
        EXPECT_NE(content.error().find(c.message), std::string::npos) << content.error();
    }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Nothing here registers meshes or loads a garage, so "plane" and "car4" have to come from the
// engine and the installed facilities.
TEST(DrivingFacilitiesTest, InstalledInAnEngineTheGameSceneContentDrivesAndTearsDownCleanly) {
    Log log;
    log.setEchoToStderr(false);
    auto prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    DrivingFacilities::registerComponents(registry);
    auto engine = std::make_unique<Engine>(log, *prefs, registry, TEST_CONTENT_DIR);
    auto facilities = DrivingFacilities::install(*engine, false);
    ASSERT_TRUE(facilities) << facilities.error();
    auto content = loadSceneText(R"({"objects": [
        {"name": "Ground", "scale": [10, 1, 10],
         "components": [{"type": "MeshFilter", "mesh": "plane"}, {"type": "MeshCollider"}]},
        {"name": "Car", "position": [0, 0.1, 0],
         "components": [{"type": "MeshFilter", "mesh": "car4"}, {"type": "Rigidbody"},
                        {"type": "MeshCollider"}, {"type": "DriveController", "profile": "car4"},
                        {"type": "PlayerDriveInput"}]}]})",
                                 "Drive.json", registry, engine->assets());
    ASSERT_TRUE(content) << content.error();
    engine->scenes().loadNow(std::move(*content), "Drive", 0);
    Input input;
    engine->provide<Input>(&input);
    input.setKey("W", true);
    // 100 frames of 0.02 make two seconds with W held; the throttle is never set directly, so the
    // speed shows that the key reaches the car.
    for (int i = 0; i < 100; ++i) engine->frame(0.02);
    auto* drive = engine->scene().find("Car")->getComponent<DriveController>();
    EXPECT_GT(drive->forwardSpeed(), 5);
    (*facilities)->debugLines().line({0, 0, 0}, {1, 0, 0}, Color{});
    EXPECT_TRUE((*facilities)->debugLines().lines().empty());  // headless: nothing kept
    EXPECT_EQ(engine->faultCount(), 0);
    // The facilities go before the engine they were installed in. Resetting the engine here also
    // ends it while input is alive: input is declared later, so at the end of the scope it would
    // be destroyed first.
    facilities.value().reset();
    engine.reset();
}

}  // namespace
}  // namespace engine::test
