// Free drive on the generated "FreeMode" scene, with every facility the game runs on: the
// camera cycle, restart, completion and the skip as the result screen in "Game Over" settles
// them.

#include <gtest/gtest.h>

#include <memory>

#include "app/game_runtime.h"
#include "app/register_components.h"
#include "game/level/final_game_over.h"
#include "game/level/free_mode_game_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/services/local_game_services.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"

namespace game::test {
namespace {

// Sixty frames make a second of game time, which is how the frame counts below are to be read.
constexpr double kFrame = 1.0 / 60;

// The runtime is declared last and so destroyed first, before the log, the prefs and the registry
// it was created with.
struct FreeDrive : ::testing::Test {
    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::makeMemoryPrefs();
    engine::ComponentRegistry registry;
    std::unique_ptr<GameRuntime> runtime;

    // The order matters: components are registered before the runtime is created, and the vehicle
    // is saved before the scene loads, because set-up chooses the car from it. The one frame lets
    // that set-up run, so each test begins with car 3 on show.
    void SetUp() override {
        log.setEchoToStderr(false);
        registerComponents(registry);
        auto rt = GameRuntime::create(log, *prefs, registry, {TEST_CONTENT_DIR, false, false});
        ASSERT_TRUE(rt) << rt.error();
        runtime = std::move(*rt);
        ASSERT_TRUE(engine().scenes().readBuildList());
        prefs->setInt("Vehicle", 3);
        ASSERT_TRUE(engine().scenes().loadNow("FreeMode"));
        frames(1);
    }
    // Every test here also demands a run without engine faults, and prints the captured log if
    // there was one.
    void TearDown() override { EXPECT_EQ(engine().faultCount(), 0) << joinedLog(); }

    engine::Engine& engine() { return runtime->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(kFrame);
    }
    // Looked up afresh on each call, because loading a scene replaces the manager; a reference
    // taken before a load must not be used after it.
    FreeModeGameManager& manager() { return *FreeModeGameManager::instance; }
    // False for a path that does not exist as well as for an object hidden by itself or by a
    // parent, so a false answer does not prove that the object is there.
    bool shown(const std::string& path) {
        engine::GameObject* o = engine().scene().find(path);
        return o && o->activeInHierarchy();
    }
    std::string joinedLog() const {
        std::string all;
        for (const auto& l : log.captured()) all += l + "\n";
        return all;
    }
};

TEST_F(FreeDrive, SetUpShowsTheChosenVehicleAtTheStartBehindTheFarChaseView) {
    FreeModeGameManager& m = manager();
    EXPECT_EQ(m.Loader.get(), engine().scene().find("Cars/Car3"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(shown("Cars/Car" + std::to_string(i)), i == 3) << "only the chosen vehicle";
    EXPECT_EQ(m.target.get(), &engine().scene().find("Cars/Car3")->transform());
    EXPECT_FLOAT_EQ(m.smoothFollowScript->distance, 8.18f);
    EXPECT_FLOAT_EQ(m.smoothFollowScript->height, 4.62f);
    // The field holds the step the next press will run, not the view on screen: 1 is the far
    // chase, 2 the near chase, 3 the drone. Here the far chase is showing and the near one comes
    // next.
    EXPECT_EQ(m.cameraPosition, 2) << "set-up runs the first step of the cycle";
}

// Free drive took the day's sky and music whatever lighting the player had chosen; it now
// follows the saved mode as a level does, with the car's lamps for the night.
TEST_F(FreeDrive, SkyMusicAndLampsFollowTheSavedMode) {
    struct Case {
        const char* name;
        int mode;
        const char* sky;
        const char* music;
        bool lamps;
    };
    const Case cases[] = {
        {"day", 0, "day_sky", "music_day", false},
        {"night", 1, "night_sky", "music_night", true},
        {"a mode past night: night", 4, "night_sky", "music_night", true},
    };
    // The audio service belongs to the engine and not to the scene, so one reference serves all
    // three loads. The cast throws if the runtime was set up with another backend.
    auto& sound =
        dynamic_cast<engine::NullAudioBackend&>(engine().service<engine::Audio>()->backend());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt("Mode", c.mode);
        // Set-up has already loaded the scene once, so what it played is cleared before the load
        // under test.
        sound.clearRecord();
        ASSERT_TRUE(engine().scenes().loadNow("FreeMode"));
        frames(2);
        EXPECT_EQ(runtime->render().skybox().name, c.sky);
        // Other sounds may be playing too, so only the music clips are gathered. Comparing the
        // whole list catches a missing loop and also one left over from the case before.
        std::vector<std::string> music;
        for (const auto& voice : sound.playingNow())
            if (voice.clip.rfind("music_", 0) == 0) music.push_back(voice.clip);
        EXPECT_EQ(music, std::vector<std::string>{c.music}) << "one loop, the mode's";
        EXPECT_EQ(shown("Cars/Car3/NightLights/Headlights"), c.lamps);
    }
}

TEST_F(FreeDrive, CameraPressesCycleTheThreeViews) {
    struct Step {
        const char* view;
        float distance, height;
        bool chase, drone;
        int next;
    };
    // From set-up's far chase view, press by press.
    const Step steps[] = {
        {"near chase", 5.2f, 5.82f, true, false, 3},
        {"drone with its frame", 5.2f, 5.82f, false, true, 1},
        {"far chase again", 8.18f, 4.62f, true, false, 2},
        {"near chase again", 5.2f, 5.82f, true, false, 3},
    };
    FreeModeGameManager& m = manager();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.view);
        m.switchCameraFunction();
        frames(1);
        EXPECT_FLOAT_EQ(m.smoothFollowScript->distance, s.distance);
        EXPECT_FLOAT_EQ(m.smoothFollowScript->height, s.height);
        // The chase camera and the drone's three objects must change over together; a leftover
        // frame or letterbox would lie over the chase view.
        EXPECT_EQ(shown("OutSideCamera"), s.chase);
        for (const char* drone : {"FreeDrive/DroneView", "Canvas/DroneFrame", "Canvas/Letterbox"})
            EXPECT_EQ(shown(drone), s.drone) << drone;
        EXPECT_EQ(m.cameraPosition, s.next);
    }
}

TEST_F(FreeDrive, RestartWaitsTwoSecondsUnderTheOverlayThenReloadsWithTheSameVehicle) {
    manager().pauseFunction();
    manager().restart();
    EXPECT_EQ(engine().time().timeScale, 1) << "the pause ends first";
    EXPECT_TRUE(shown("Canvas/Loading"));
    frames(110);  // 1.83 s
    EXPECT_TRUE(shown("Canvas/Loading")) << "still the old scene";
    // 125 frames in all are 2.08 s, just past the wait. The scene has the same name before and
    // after, so it is the hidden overlay that shows the reload took place.
    frames(15);
    EXPECT_EQ(engine().scene().name(), "FreeMode");
    EXPECT_FALSE(shown("Canvas/Loading")) << "a fresh scene";
    frames(1);
    EXPECT_TRUE(shown("Cars/Car3"));
}

TEST_F(FreeDrive, CompletionPaysOneHundredFiftyThroughGameOverAndTheSkipNothing) {
    // A level completed before: its earning and time are still stored; the level chosen last
    // is the highest open one.
    prefs->setInt("Level", 3);
    // The old earning and time are there to be caught if they leak: 1000 + 150 gives 1150, while
    // the stale 234 would give 1234.
    prefs->setInt("UnlockedLevel", 3);
    prefs->setInt("TotalEarning", 1000);
    prefs->setInt("Earning", 234);
    prefs->setInt("Time", 29);

    manager().LevelComplete();
    frames(2);
    ASSERT_EQ(engine().scene().name(), "Game Over");
    EXPECT_EQ(prefs->getInt("TotalEarning"), 1150);
    EXPECT_TRUE(shown("Canvas/GameOverPanel/LevelComplete"));
    auto label = [&](const char* path) {
        return engine().scene().find(path)->getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(label("Canvas/GameOverPanel/LevelComplete/EarningRow/Earning"), " $ 150");
    EXPECT_EQ(label("Canvas/GameOverPanel/LevelComplete/TimeRow/Time"), " 0 Sec")
        << "free drive has no clock; not the last level's time";
    EXPECT_EQ(prefs->getInt("UnlockedLevel"), 3) << "the mend: a free drive unlocks no level";
    // Reports of other kinds are allowed, and so is an empty list; only a score is ruled out.
    for (const auto& r : runtime->services()->reports())
        EXPECT_NE(r.kind, engine::LocalGameServices::Report::Kind::Score)
            << "nor posts level 3's score";

    // The mend: a skip right after stores nothing to pay and no time to show.
    ASSERT_TRUE(engine().scenes().loadNow("FreeMode"));
    frames(1);
    // Skipping takes two calls: the button opens the confirmation and stops time, and the yes
    // button stores the outcome and leaves the scene.
    manager().skipLevelButtonClick();
    EXPECT_EQ(engine().time().timeScale, 0) << "the confirmation stops the drive";
    manager().skipLevelyesButton();
    frames(2);
    ASSERT_EQ(engine().scene().name(), "Game Over");
    // The time scale is the engine's and outlasts the scene, so it must be running again by the
    // time the result screen is up.
    EXPECT_EQ(engine().time().timeScale, 1);
    EXPECT_EQ(prefs->getString("GameOver"), "LevelSkipped");
    // The completion before left an earning of 150; had the skip not cleared it, the total would
    // now be 1300.
    EXPECT_EQ(prefs->getInt("TotalEarning"), 1150) << "a skip adds nothing to the cash";
    for (const char* panel : {"Crash", "TimeUp", "LevelComplete"})
        EXPECT_FALSE(shown(std::string("Canvas/GameOverPanel/") + panel)) << panel;
}

TEST_F(FreeDrive, TheFinishGateCompletesTheDrive) {
    engine::GameObject& car = *engine().scene().find("Cars/Car3");
    engine::GameObject& gate = *engine().scene().find("Map/FinishGate/Finish");
    // Six units short of the gate along z and 1.5 below its centre, so that the car drives in
    // under its own power and the trigger sees it enter.
    car.transform().setPosition(gate.transform().position() + engine::Vec3(0, -1.5f, -6));
    manager().target->setPosition(car.transform().position());
    // Roll through the gate, then the finish camera's second and the four before the result.
    runtime->input().setKey("Up", true);
    // The loop stops as soon as the scene changes. Its limit of 8 s leaves about 3 s to reach the
    // gate before the 5 s of finish sequence; if the gate is missed, the scene name below fails.
    // The car and the gate belong to the old scene and are not touched after this.
    for (int i = 0; i < 60 * 8 && engine().scene().name() == "FreeMode"; ++i) frames(1);
    runtime->input().setKey("Up", false);
    EXPECT_EQ(engine().scene().name(), "Game Over");
    EXPECT_EQ(prefs->getString("GameOver"), "LevelComplete");
    EXPECT_EQ(prefs->getInt("Earning"), 150);
}

}  // namespace
}  // namespace game::test
