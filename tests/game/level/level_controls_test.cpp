/*
 * Presses the driving screen's buttons by operation name, or taps keys, on a loaded level, then
 * checks what changed in the scene, the clock, the log and the preferences' choices. Each test
 * loads the level first, because a press goes to the current driver instance. It then steps whole
 * frames by hand, so clocks, labels and scene changes can be checked against an exact frame count.
 * A scene load spans several frames, and references into the old level go empty once it is
 * replaced.
 */
#include <gtest/gtest.h>

#include "tests/game/level/level_scene_fixture.h"

namespace game::test {
namespace {

// The choices are stored in the constructor, so they are in place before a test body calls
// loadLevel. The expectations below rest on them: vehicle 2 makes Cars/Car2 the driven car, and
// level 2 starts with 45.5 seconds on the clock.
struct LevelControls : LevelSceneFixture {
    LevelControls() {
        prefs->setInt("Mode", 1);
        prefs->setInt("Vehicle", 2);
        prefs->setInt("Level", 2);
    }
    // The driving screen's buttons call the driver's operations by name.
    void press(const char* operation) {
        // A failed ASSERT here leaves only this helper, so the calling test carries on after it.
        ASSERT_TRUE(engine->callOperation(*HudCameraScript::instance, operation, {})) << operation;
    }
};

TEST_F(LevelControls, ButtonsThatClick) {
    struct Case {
        const char* operation;
        int clicks;
    };
    const Case cases[] = {
        {"pauseFunction", 0}, {"resumeFunction", 0}, {"switchCameraFunction", 1},
        {"ResetCar1", 0},     {"restart", 1},        {"Menu", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Every case gets a fresh level, since restart and Menu set a scene change going.
        loadLevel();
        frames(10);
        // Only the difference counts, so clicks from earlier cases do not matter.
        int before = clicks();
        press(c.operation);
        EXPECT_EQ(clicks() - before, c.clicks);
        // pauseFunction leaves time stopped, which would carry over into the next case.
        engine->time().timeScale = 1;
    }
}

TEST_F(LevelControls, FourCameraPressesComeBackToTheCloseOutsideView) {
    loadLevel();
    frames(10);
    struct View {
        int cameraPosition;
        bool outside, inside;
        float distance, height;
        // Compares the floats exactly, which suits the check that nothing changed at all. The
        // expected views are compared field by field instead, with float tolerance and a failure
        // that names the field.
        bool operator==(const View&) const = default;
    };
    auto view = [&] {
        return View{driver().cameraPosition, shown("OutSideCamera"), shown("Cars/Car2/Inside"),
                    chase().distance, chase().height};
    };
    std::vector<View> seen;
    // The cycle has three states and the level starts in state 1, so the presses give 2, 3, 1 and
    // the fourth shows the wrap back to 2.
    for (int i = 0; i < 4; ++i) {
        press("switchCameraFunction");
        frames(1);
        seen.push_back(view());
    }
    const std::vector<View> expected = {
        {2, true, false, 3, 1.5f},       // close outside view; the in-vehicle view goes
        {3, true, false, 3.36f, 4.75f},  // high outside view
        {1, false, true, 3.36f, 4.75f},  // in-vehicle view; the follow settings stay
        {2, true, false, 3, 1.5f},       // close outside view again
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].cameraPosition, expected[i].cameraPosition);
        EXPECT_EQ(seen[i].outside, expected[i].outside);
        EXPECT_EQ(seen[i].inside, expected[i].inside);
        EXPECT_FLOAT_EQ(seen[i].distance, expected[i].distance);
        EXPECT_FLOAT_EQ(seen[i].height, expected[i].height);
    }
    EXPECT_TRUE(object("Cars/Car1/Inside").activeSelf())
        << "only the driven car's view is switched";

    // The view is taken after the odd state is set, so the comparison also proves that the press
    // leaves the 7 itself alone.
    driver().cameraPosition = 7;
    const View before = view();
    press("switchCameraFunction");
    EXPECT_EQ(view(), before) << "a state outside the cycle does nothing";
}

// The reset works from the Driver object's position, which was copied from the car in the last
// frame. With that position at P and the car moved to P + (7, -2, 1), the car lands at P + (0, 3,
// 0) and not at P + (7, 1, 1). No frame may run between the move and the press, or the driver
// would catch up.
TEST_F(LevelControls, ResetLiftsTheCarThreeAboveWhereItStoodLastFrame) {
    loadLevel();
    frames(10);
    engine::Transform& car = object("Cars/Car2").transform();
    const Vec3 lastFrame = car.position();
    EXPECT_EQ(object("Driver").transform().position(), lastFrame);
    const Quat heading = car.rotation();
    car.setPosition(lastFrame + Vec3(7, -2, 1));  // the car moved since the driver last followed it
    press("ResetCar1");
    EXPECT_EQ(car.position(), lastFrame + Vec3(0, 3, 0));
    EXPECT_EQ(car.rotation(), heading);
    engine->frame(kFrame);
    EXPECT_EQ(object("Driver").transform().position(), lastFrame + Vec3(0, 3, 0))
        << "and the driver follows";
}

TEST_F(LevelControls, RestartAndMenuFromThePausePanelLoadBehindTheLoadingBar) {
    struct Case {
        const char* operation;
        const char* scene;
    };
    const Case cases[] = {
        {"restart", "GamePlay"},
        {"Menu", "Main Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        loadLevel();
        frames(300);
        press("pauseFunction");
        frames(5);
        const float budget = driver().mytime;
        engine::Ref<engine::Slider> bar =
            object("HUD/Loading/LoadingBar").getComponent<engine::Slider>();
        engine::Ref<engine::Text> label = text("HUD/Loading/LoadingValue");
        // Held as a Ref so that it can be tested for emptiness after the level's objects are
        // destroyed.
        engine::Ref<HudCameraScript> old = HudCameraScript::instance;

        press(c.operation);
        EXPECT_EQ(engine->time().timeScale, 1) << "unpaused first";
        EXPECT_TRUE(shown("HUD/Loading"));
        std::vector<std::string> shownProgress;
        // The loop ends when the bar goes with its scene; ten frames is only a cap in case the
        // load never completes.
        for (int i = 0; i < 10 && bar; ++i) {
            EXPECT_EQ(label->text, std::to_string(static_cast<int>(bar->value())) + "%")
                << "whole percent";
            shownProgress.push_back(label->text);
            engine->frame(kFrame);
            // Checked after the second frame, the last one in which the old driver still exists;
            // the third frame replaces the scene.
            if (i == 1) {
                EXPECT_LT(old->mytime, budget) << "the level runs on under the overlay";
            }
        }
        // The loader reports half way once the file is read, and the new scene replaces the
        // level at the end of the frame after it was built.
        EXPECT_EQ(shownProgress, (std::vector<std::string>{"0%", "0%", "50%"}));
        EXPECT_FALSE(old) << "the level is gone with its scene";
        EXPECT_EQ(engine->scene().name(), c.scene);
        EXPECT_EQ(engine->time().timeScale, 1);
    }
}

TEST_F(LevelControls, RestartedLevelIsSetUpAfreshWithTheSameChoices) {
    loadLevel();
    frames(400);
    press("restart");
    // The load takes three frames, and the one after them sets the new level up.
    frames(3);
    ASSERT_EQ(engine->scene().name(), "GamePlay");
    engine->frame(kFrame);
    HudCameraScript& hud = driver();
    EXPECT_EQ(HudCameraScript::instance.get(), &hud);
    // The scene name is the same before and after a restart, so the clock is what tells them
    // apart: one frame used, not the 400 of the first run.
    EXPECT_NEAR(hud.mytime, 45.5f - kFrame, 1e-4f);
    EXPECT_EQ(hud.Loader.get(), &object("Cars/Car2"));
    EXPECT_EQ(hud.levelpref, 2);
    EXPECT_EQ(render->skybox().name, "night_sky");
    EXPECT_FALSE(shown("HUD/Loading"));
    EXPECT_EQ(text("HUD/GoText").text, "Ready") << "the countdown starts over";
}

TEST_F(LevelControls, LoadingFlagSetByTheSceneContentPulsesTheBarEveryFrame) {
    loadLevel();
    // Nothing in the driver sets the flag; a scene can.
    driver().LoadingCheck = true;
    engine::Slider& bar = *object("HUD/Loading/LoadingBar").getComponent<engine::Slider>();
    // Each frame adds 1 to the bar, so 0.5 reads 1.5, 2.5 and 3.5. The 200 frames further down
    // would take it to 203.5 without the maximum.
    bar.setValue(0.5f);
    std::vector<std::string> labels;
    for (int i = 0; i < 3; ++i) {
        engine->frame(kFrame);
        labels.push_back(text("HUD/Loading/LoadingValue").text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1.5%", "2.5%", "3.5%"}))
        << "the shortest general form";
    frames(200);
    EXPECT_EQ(text("HUD/Loading/LoadingValue").text, "100%") << "the bar stops at its maximum";
}

TEST_F(LevelControls, LoadThatCannotHappenIsLoggedAndTheLevelStays) {
    struct Case {
        const char* name;
        const char* operation;
        std::vector<std::string> buildList;
        const char* menuFile;  // null: the menu scene file as written by the fixture
        const char* logLine;
    };
    // clang-format off
    const Case cases[] = {
        // a name the build list does not know: the loader says so
        {"no menu scene in the build list", "Menu", {"GamePlay"}, nullptr,
         R"(Scene "Main Menu" is not in the build list; the current scene stays)"},
        {"no level scene in the build list", "restart", {"Main Menu"}, nullptr,
         R"(Scene "GamePlay" is not in the build list; the current scene stays)"},
        // a file the loader refuses whole, after the bar has started moving
        {"a menu scene file that is refused", "Menu", {"Main Menu", "GamePlay"},
         R"({"objects": [{"nme": "x"}]})", R"(Scene "Main Menu" was not loaded: )"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a list without GamePlay, and loadLevel comes before this
        // case's own list is applied.
        engine->scenes().setBuildList({"Main Menu", "GamePlay"});
        writeScene("Main Menu", c.menuFile ? c.menuFile : kMainMenuScene);
        loadLevel();
        frames(10);
        engine->scenes().setBuildList(c.buildList);
        // Drops what loading the level logged, so the single line expected below can only come
        // from the press or the frames after it.
        log.clearCaptured();
        engine::Ref<HudCameraScript> hud = HudCameraScript::instance;
        press(c.operation);
        frames(10);
        ASSERT_FALSE(log.captured().empty());
        // Tests for a prefix, because the message for a refused file goes on with the reason.
        EXPECT_EQ(log.captured()[0].rfind(c.logLine, 0), 0u) << log.captured()[0];
        EXPECT_EQ(log.captured().size(), 1u);
        ASSERT_TRUE(hud);
        EXPECT_EQ(engine->scene().name(), "GamePlay");
        // Ten frames before the press and ten after it: the failed load neither stopped the clock
        // nor set it back.
        EXPECT_NEAR(hud->mytime, 45.5f - 20 * kFrame, 1e-3f) << "the level goes on";
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Escape (the back key) and P pause and resume as the buttons do, but only while the player
// drives: not during the countdown, when the controls are not shown yet.
TEST_F(LevelControls, EscapeAndPPauseAndResume) {
    engine::Input input;
    engine::Provided<engine::Input> provided{*engine, &input};
    // A tap takes two frames, one with the key down and one with it up, so that tapping the same
    // key again counts as a new press.
    auto tapKey = [&](const char* key) {
        input.beginFrame();
        input.setKey(key, true);
        engine->frame(kFrame);
        input.beginFrame();
        input.setKey(key, false);
        engine->frame(kFrame);
    };
    loadLevel();
    frames(30);
    tapKey("Escape");
    EXPECT_FALSE(shown("HUD/pauseMenu")) << "no pause before the controls are shown";
    frames(5 * 60);
    for (const char* key : {"Escape", "P"}) {
        SCOPED_TRACE(key);
        tapKey(key);
        EXPECT_TRUE(shown("HUD/pauseMenu"));
        EXPECT_EQ(engine->time().timeScale, 0);
        // Frames still run while paused, but with a time scale of 0 the budget must stay exactly
        // equal, so no tolerance is given.
        const float budget = driver().mytime;
        frames(60);
        EXPECT_EQ(driver().mytime, budget);
        tapKey(key);
        EXPECT_FALSE(shown("HUD/pauseMenu"));
        EXPECT_TRUE(shown("HUD/controls"));
        EXPECT_EQ(engine->time().timeScale, 1);
    }
}

}  // namespace
}  // namespace game::test
