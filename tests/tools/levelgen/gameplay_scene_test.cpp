/*
 * Loads the built GamePlay scene in a headless game and checks that the objects in it are placed,
 * named, tagged and linked as the game's components need. The fixture loads the scene before each
 * test and keeps its HudCameraScript in `driver`; the tests reach levels and cars through that
 * component's lists and other objects by path. The first three tests read the scene as loaded and
 * run no turns themselves, which is why they can expect levels and cars to be hidden still. The
 * last one runs the game turn by turn, feeds it finger input and reads the effect on the car, the
 * clock and the menus.
 */
#include "tools/levelgen/gameplay_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/interactions/brake_lights.h"
#include "game/interactions/collision_layers.h"
#include "game/interactions/follow_target.h"
#include "game/interactions/force.h"
#include "game/interactions/get_points.h"
#include "game/interactions/look_at_check_point.h"
#include "game/interactions/mesh_damage.h"
#include "game/interactions/next_position.h"
#include "game/interactions/vehicle_effects.h"
#include "game/level/autopilot_route.h"
#include "game/level/hud_camera_script.h"
#include "game/level/route_plan.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/skid_marks.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/tools/levelgen/built_game.h"

namespace levelgen {
namespace {

using engine::GameObject;

// The scene as the game loads it, every reference resolved by the loader.
class LoadedGamePlay : public BuiltGame {
  protected:
    // An ASSERT in the base SetUp returns from that function only, so the fatal-failure check is
    // what stops this one. Without it, a failed start would go on to use a null `runtime`.
    void SetUp() override {
        BuiltGame::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(load("GamePlay"));
        driver = runtime->engine().scene().findFirst<game::HudCameraScript>();
        ASSERT_NE(driver, nullptr);
    }

    // Returns a reference so that callers can chain without null checks. A missing path throws,
    // and GoogleTest reports the exception with the path as a failure of the running test.
    GameObject& find(const std::string& path) {
        GameObject* o = runtime->engine().scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    // Not owned: it points at a component of the loaded scene. SetUp asserts that it is not null,
    // so the tests use it unchecked.
    game::HudCameraScript* driver = nullptr;
};

// Takes each level from its end point: the end point's parent is the level, and the line, track
// and zones are looked up under it by name. Spawn points are matched to levels by index, so both
// lists must have the same order and the same length of ten.
TEST_F(LoadedGamePlay, EachLevelLivesHiddenUnderItsEndPointsParentWithItsLineAndZones) {
    ASSERT_EQ(driver->levels.size(), 10u);
    ASSERT_EQ(find("SpawnPoints").childCount(), 10u);
    for (std::size_t i = 0; i < driver->levels.size(); ++i) {
        const game::LevelInfo& info = driver->levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ASSERT_TRUE(info.EndPoint);
        GameObject& level = *info.EndPoint->gameObject().parent();
        EXPECT_EQ(level.path(), "Levels/Level" + std::to_string(i + 1));
        EXPECT_FALSE(level.activeSelf()) << "only set-up shows the chosen level";
        EXPECT_GT(info.levelTime, 0);
        EXPECT_TRUE(find("SpawnPoints").child(i)->child(0)) << "the spawn pose is a first child";

        // The checkpoints lie on the driving line, in driving order, before the end point.
        auto* route = level.findChild("DrivingLine")->getComponent<game::AutopilotRoute>();
        ASSERT_NE(route, nullptr);
        game::RoutePlan plan(route->points, 5);
        // Starts at 0 and must be strictly exceeded, so even the first gate has to lie beyond the
        // start of the line, and two gates at the same distance fail.
        float previous = 0;
        std::vector<engine::Vec3> gates;
        for (const auto& c : info.checkPoints) gates.push_back(c->position());
        // The end point goes in last, so the loop below also proves that it comes after every
        // checkpoint.
        gates.push_back(info.EndPoint->position());
        for (engine::Vec3 gate : gates) {
            // Gates are compared with the line one unit below their own position: a gate at y = 3
            // is located as if it were at y = 2, and must then be less than 1 off the line.
            auto fix = plan.locate(gate - engine::Vec3(0, 1, 0), 0, route->points.size());
            EXPECT_LT(fix.offset, 1.0f);
            EXPECT_GT(fix.distance, previous);
            previous = fix.distance;
        }
        // After the loop `previous` holds the end point's distance, so the line must go on for
        // more than 40 beyond the finish.
        EXPECT_GT(plan.length(), previous + 40) << "a run-out to stop on";

        // The deck is "Concrete"; fail volumes from level 6 on; a fall-out volume under all of it.
        int decks = 0, fails = 0;
        // A start value above any real deck, so the first matching piece replaces it. Were no
        // piece to match, it would stay at 1e9 and make the fall-out check below meaningless; the
        // count of decks guards against that.
        float lowest = 1e9f;
        for (std::size_t k = 0; k < level.findChild("Track")->childCount(); ++k) {
            GameObject& piece = *level.findChild("Track")->child(k);
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test: "Road12" counts, "OldRoad" does not.
            if (piece.name().rfind("Road", 0) == 0 || piece.name().rfind("Ramp", 0) == 0 ||
                piece.name().rfind("Bridge", 0) == 0) {
                EXPECT_EQ(piece.tag(), "Concrete") << piece.path();
                lowest = std::min(lowest, piece.transform().position().y);
                ++decks;
            }
        }
        // The group may be absent. The count then stays 0, which is what the first five levels
        // must give.
        if (GameObject* zones = level.findChild("FailZones")) {
            for (std::size_t k = 0; k < zones->childCount(); ++k)
                fails += zones->child(k)->tag() == "Fail";
        }
        EXPECT_GT(decks, 10);
        // Holds both ways: index 5 is level 6, so levels 1 to 5 must have no fail volume and
        // levels 6 to 10 at least one.
        EXPECT_EQ(fails > 0, i >= 5);
        GameObject& fallOut = *level.findChild("FallOut");
        EXPECT_EQ(fallOut.tag(), "GameOver");
        EXPECT_TRUE(fallOut.getComponent<engine::BoxCollider>()->isTrigger);
        // Measured from the lowest deck piece of this level: with that piece at y = 0 the volume
        // must sit below y = -20.
        EXPECT_LT(fallOut.transform().position().y, lowest - 20);
        // Only the next checkpoint shows; the end point shows once they are all passed.
        if (!info.checkPoints.empty()) {
            // Checked only where there are checkpoints; for a level without them nothing is asked
            // here about the end point's visibility.
            EXPECT_TRUE(info.checkPoints[0]->gameObject().activeSelf());
            EXPECT_FALSE(info.EndPoint->gameObject().activeSelf());
        }
    }
}

// Checks the cars' child objects first, then every on-screen button against a table. Cars are
// hidden at this stage, so the in-vehicle camera is off both by its own flag and through its
// parent.
TEST_F(LoadedGamePlay, CarsAndControlsAreWiredAsTheDriverAndTheInputExpect) {
    ASSERT_EQ(driver->Cars.size(), 6u);
    for (const auto& car : driver->Cars) {
        SCOPED_TRACE(car->path());
        EXPECT_FALSE(car->activeSelf()) << "set-up shows the chosen one";
        // Found by position and not by name, so putting another child ahead of the camera in the
        // car breaks this.
        GameObject& inside = *car->child(0);
        EXPECT_NE(inside.getComponent<engine::Camera>(), nullptr)
            << "the in-vehicle view is the first child";
        EXPECT_FALSE(inside.activeSelf());
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            EXPECT_TRUE(car->findChild(wheel)) << wheel;
    }

    // What each button holds or calls, by the names the input and the level driver use.
    struct Case {
        const char* path;
        const char* control;
        // Null for a button that is held: its onClick list must then be empty. Otherwise it names
        // the one operation a click calls, and `control` is the empty string.
        const char* operation;
    };
    const Case cases[] = {
        {"Canvas/Controls/ButtonsPad/Steering/SteerLeft", "steer left", nullptr},
        {"Canvas/Controls/ButtonsPad/Steering/SteerRight", "steer right", nullptr},
        {"Canvas/Controls/ButtonsPad/Pedals/Accelerate", "accelerate", nullptr},
        {"Canvas/Controls/ButtonsPad/Pedals/Brake", "brake", nullptr},
        // The split layout's touch zones hold the same controls.
        {"Canvas/Controls/SplitPad/SteerHalf/SteerLeft", "steer left", nullptr},
        {"Canvas/Controls/SplitPad/SteerHalf/SteerRight", "steer right", nullptr},
        {"Canvas/Controls/SplitPad/PedalHalf/Accelerate", "accelerate", nullptr},
        {"Canvas/Controls/SplitPad/PedalHalf/Brake", "brake", nullptr},
        {"Canvas/Controls/PauseButton", "", "pauseFunction"},
        {"Canvas/Controls/CameraButton", "", "switchCameraFunction"},
        {"Canvas/Controls/ResetButton", "", "ResetCar1"},
        {"Canvas/PauseMenu/Panel/ResumeButton", "", "resumeFunction"},
        {"Canvas/PauseMenu/Panel/RestartButton", "", "restart"},
        {"Canvas/PauseMenu/Panel/MenuButton", "", "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* button = find(c.path).getComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->control, c.control);
        if (c.operation) {
            // Exactly one call per button: a second entry would run two operations on one tap. The
            // assertion also protects the indexing below.
            ASSERT_EQ(button->onClick.size(), 1u);
            EXPECT_EQ(button->onClick[0].operation, c.operation);
            // Compares addresses, so the call must go to the very object that carries the level
            // driver, not to one that merely has the same name.
            EXPECT_EQ(button->onClick[0].target.get(), &driver->gameObject());
        } else {
            EXPECT_TRUE(button->onClick.empty());
        }
    }
}

// Every car carries the interaction handlers pointing at what they need, and every level the
// things they react to, so a level can be driven to its finish with coins, boxes and pads.
TEST_F(LoadedGamePlay, TheInteractionHandlersAndWhatTheyReactToAreInPlace) {
    for (const auto& car : driver->Cars) {
        SCOPED_TRACE(car->path());
        auto* force = car->getComponent<game::Force>();
        ASSERT_NE(force, nullptr);
        EXPECT_GT(force->ForcePulse, 0);
        EXPECT_GT(force->speed, 0);
        // References are compared by address with the object found by path, which proves that the
        // loader resolved them to the right object and not just to something.
        EXPECT_EQ(force->camrcc.get(), &find("OutSideCamera"));
        EXPECT_EQ(force->cameraFollow.get(), &find("OutSideCamera"));
        EXPECT_EQ(force->camanim.get(), car->findChild("FinishView"));
        EXPECT_FALSE(force->camanim->activeSelf());
        EXPECT_EQ(&force->TargetPos->gameObject(), &find("OutSideCamera/CoinTarget"));
        EXPECT_EQ(&force->coinstext->gameObject(), &find("Canvas/CoinPanel/CoinLabel"));
        EXPECT_EQ(force->prefab.get(), &find("Templates/BrokenBox"));
        EXPECT_FALSE(force->BoxHit.name.empty());
        EXPECT_FALSE(force->CoinsPickClip.name.empty());

        auto* damage = car->getComponent<game::MeshDamage>();
        ASSERT_NE(damage, nullptr);
        // The order matters to the checks below: entry 0 is the body, entry 1 the glass, and
        // entries 2 to 5 the lamps.
        ASSERT_EQ(damage->optionalMeshList.size(), 6u);
        EXPECT_EQ(damage->optionalMeshList[0].get(), car->getComponent<engine::MeshFilter>())
            << "the body's own mesh, not the wheels' or the lamps'";
        EXPECT_EQ(damage->optionalMeshList[1].get(),
                  car->findChild("Glass")->getComponent<engine::MeshFilter>())
            << "and its windows";
        std::set<std::string> lamps;
        // The lamps may come in any order, but a repeated lamp would shrink the set to three names
        // and fail the comparison.
        for (std::size_t k = 2; k < 6; ++k)
            lamps.insert(damage->optionalMeshList[k]->gameObject().name());
        EXPECT_EQ(lamps,
                  (std::set<std::string>{"HeadlightL", "HeadlightR", "TaillightL", "TaillightR"}))
            << "and its lamps";

        // The lamps by the names the brake lights and the night's lights look for.
        auto* brakes = car->getComponent<game::BrakeLights>();
        ASSERT_NE(brakes, nullptr);
        ASSERT_EQ(brakes->lamps.size(), 2u);
        for (const char* name : {"HeadlightL", "HeadlightR", "TaillightL", "TaillightR"}) {
            GameObject* lamp = car->findChild(name);
            ASSERT_NE(lamp, nullptr) << name;
            const auto* shown = lamp->getComponent<engine::MeshRenderer>();
            ASSERT_NE(shown, nullptr) << name;
            // Kind and side are both read from the name: "HeadlightL" must use the "headlight"
            // material and have a negative local x, "TaillightR" the "taillight" material and an x
            // that is not negative.
            EXPECT_EQ(shown->material.name, name[0] == 'H' ? "headlight" : "taillight") << name;
            const bool left = std::string(name).ends_with('L');
            EXPECT_EQ(lamp->transform().localPosition().x < 0, left) << name;
        }
        // Unlike the damage list, this one has a fixed order: left first, then right.
        EXPECT_EQ(brakes->lamps[0].get(),
                  car->findChild("TaillightL")->getComponent<engine::MeshRenderer>());
        EXPECT_EQ(brakes->lamps[1].get(),
                  car->findChild("TaillightR")->getComponent<engine::MeshRenderer>());
        EXPECT_EQ(brakes->brakeMaterial.name, "brakelight");
        EXPECT_EQ(car->getComponent<engine::MeshCollider>()->layer, game::kVehicleLayer);

        auto* points = car->getComponent<game::GetPoints>();
        ASSERT_NE(points, nullptr);
        EXPECT_TRUE(points->foot && points->tri && points->vlc && points->prefab &&
                    points->scoreText);

        GameObject* arrow = car->findChild("Arrow");
        ASSERT_NE(arrow, nullptr);
        EXPECT_NE(arrow->getComponent<game::LookAtCheckPoint>(), nullptr);
        ASSERT_NE(arrow->getComponent<engine::SphereCollider>(), nullptr);
        EXPECT_TRUE(arrow->getComponent<engine::SphereCollider>()->isTrigger)
            << "rides through the gates with the car without touching them";

        // The effects ride on the car itself: a hidden car's emitters make nothing.
        auto* effects = car->getComponent<game::VehicleEffects>();
        ASSERT_NE(effects, nullptr);
        for (const auto* e : {&effects->smoke, &effects->dust, &effects->sparks, &effects->boost,
                              &effects->burst, &effects->sparkle}) {
            // Asserted before the dereference on the next line, which needs a resolved reference.
            // The parent must be the car itself; an emitter nested deeper would fail.
            ASSERT_TRUE(*e);
            EXPECT_EQ((*e)->gameObject().parent(), car.get());
        }
        ASSERT_TRUE(effects->skidMarks);
        EXPECT_EQ(effects->skidMarks->gameObject().parent(), car.get());
    }

    for (const char* path : {"Templates/BrokenBox", "Templates/TargetPieces"}) {
        GameObject& pieces = find(path);
        EXPECT_FALSE(pieces.activeSelf()) << path;
        // Without this, an empty template would pass the loop below unchecked.
        ASSERT_GT(pieces.childCount(), 0u);
        for (std::size_t k = 0; k < pieces.childCount(); ++k) {
            GameObject& piece = *pieces.child(k);
            EXPECT_NE(piece.getComponent<engine::Rigidbody>(), nullptr) << piece.path();
            EXPECT_EQ(piece.getComponent<engine::BoxCollider>()->layer, game::kDebrisLayer);
            EXPECT_EQ(piece.tag(), "Concrete") << "never dents the car";
        }
    }

    int bonusLevels = 0;
    for (std::size_t i = 0; i < driver->levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        GameObject& level = *driver->levels[i].EndPoint->gameObject().parent();
        // The tag sits on the Beacon and must not be on the end point object as well, although the
        // driver's list refers to the latter.
        EXPECT_EQ(driver->levels[i].EndPoint->gameObject().tag(), "Untagged");
        EXPECT_EQ(level.findChild("Beacon")->tag(), "EndPoint");
        EXPECT_NE(
            level.findChild("Signpost")->findChild("Pointer")->getComponent<game::FollowTarget>(),
            nullptr);
        // Counts the children of a group that have the tag, are active and carry a box collider
        // set as a trigger. A missing group or collider counts as 0 and does not crash, so the
        // expectation fails with a readable number.
        auto tagged = [&](const char* group, const char* tag) {
            int n = 0;
            if (GameObject* g = level.findChild(group))
                for (std::size_t k = 0; k < g->childCount(); ++k) {
                    GameObject& o = *g->child(k);
                    auto* volume = o.getComponent<engine::BoxCollider>();
                    n += o.tag() == tag && o.activeSelf() && volume && volume->isTrigger;
                }
            return n;
        };
        EXPECT_GT(tagged("Boxes", "Box"), 0);
        EXPECT_GT(level.findChild("Coins")->childCount(), 20u);
        // The first level is excused from having force pads.
        if (i > 0) {
            EXPECT_GT(tagged("ForcePads", "Force"), 0) << "a pad before each kicker";
        }
        GameObject& rings = *level.findChild("Rings");
        EXPECT_EQ(rings.childCount(), 2u);
        for (std::size_t k = 0; k < rings.childCount(); ++k)
            EXPECT_NE(rings.child(k)->getComponent<game::NextPosition>(), nullptr);
        // Adds 1 for each level that has a Bonus group; the total is judged after the loop, since
        // no single level has to have one.
        bonusLevels += level.findChild("Bonus") != nullptr;
    }
    EXPECT_GE(bonusLevels, 5) << "bonus targets on most levels";
}

// Plays the scene through the same pointer input a finger gives. The steps build on each other:
// the controls must be showing before the first tap, and the game must be resumed before the
// camera and reset buttons are tried.
TEST_F(LoadedGamePlay, TheDrivingScreenAnswersFingersOnceTheCountdownEnds) {
    prefs->setInt("Level", 2);
    engine::Engine& e = runtime->engine();
    engine::Input& input = runtime->input();
    // Presses the centre of the object's current screen rectangle and runs a turn so that the
    // press is seen before any release. With `release` false the finger stays down and the caller
    // must lift it. A failed assertion here leaves only the lambda, so the test carries on after
    // it.
    auto tap = [&](const std::string& path, bool release = true) {
        auto rect = runtime->ui().screenRectOf(find(path));
        ASSERT_TRUE(rect && !rect->empty()) << path << " is not on the screen";
        input.pointerMove(0, rect->centre());
        input.pointerDown(0, rect->centre());
        runtime->turn(nullptr);
        if (release) {
            input.pointerUp(0, rect->centre());
            runtime->turn(nullptr);
            runtime->turn(nullptr);  // what the tap showed is laid out by the next frame
        }
    };
    // Runs 250 turns to get past the countdown; the assertion after it confirms that the controls
    // are showing, which the taps need.
    for (int i = 0; i < 60 * 4 + 10; ++i) runtime->turn(nullptr);
    ASSERT_TRUE(find("Canvas/Controls").activeSelf());
    auto* drive = driver->Loader->getComponent<engine::DriveController>();

    // A finger held on a pedal or an arrow drives the car through the player's input; the icon
    // drawn on the button lets the finger through to it.
    tap("Canvas/Controls/ButtonsPad/Steering/SteerLeft", false);
    runtime->turn(nullptr);
    EXPECT_EQ(drive->steerInput, -1);
    // The finger is lifted at {0, 0}, not over the arrow, and the steering must still go back to
    // 0.
    input.pointerUp(0, {0, 0});
    runtime->turn(nullptr);
    EXPECT_EQ(drive->steerInput, 0);

    tap("Canvas/Controls/PauseButton");
    // Game time now stands still, yet the Resume tap below has to work, so input and menus must be
    // handled in turns where the time scale is 0.
    EXPECT_EQ(e.time().timeScale, 0);
    EXPECT_TRUE(find("Canvas/PauseMenu").activeSelf());
    tap("Canvas/PauseMenu/Panel/ResumeButton");
    EXPECT_EQ(e.time().timeScale, 1);
    EXPECT_FALSE(find("Canvas/PauseMenu").activeSelf());

    tap("Canvas/Controls/CameraButton");
    EXPECT_EQ(driver->cameraPosition, 2);
    // Read just before the tap, which itself runs three turns. The car must therefore still be
    // more than 2 above this height after those turns, not only at the moment of the reset.
    float before = driver->Loader->transform().position().y;
    tap("Canvas/Controls/ResetButton");
    EXPECT_GT(driver->Loader->transform().position().y, before + 2) << "lifted";
}

}  // namespace
}  // namespace levelgen
