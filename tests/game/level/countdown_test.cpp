#include <gtest/gtest.h>

#include "tests/game/level/level_scene_fixture.h"

namespace game::test {
namespace {

using Countdown = LevelSceneFixture;

// What the player sees and hears of the countdown, one entry per change, with the frame it
// happened on (frame 1 is the set-up; 60 frames are one second of real time). Within a frame
// the sounds come first, then the label and the panels.
struct CountdownRecorder {
    LevelSceneFixture& f;
    std::vector<std::string> events;
    std::string goText;
    bool goShown = false;
    bool controlsShown = false;
    std::size_t soundsSeen = 0;
    double realStart;  // real seconds at the load, before the first frame

    explicit CountdownRecorder(LevelSceneFixture& fixture)
        : f(fixture), realStart(fixture.engine->time().realTime) {
        goText = f.text("HUD/GoText").text;
        goShown = f.shown("HUD/GoText");
        controlsShown = f.shown("HUD/controls");
    }

    void look(long frame) {
        const std::string at = std::to_string(frame) + " ";
        const auto& started = f.sound->started();
        for (; soundsSeen < started.size(); ++soundsSeen) {
            const engine::PlayRequest& r = started[soundsSeen];
            events.push_back(std::to_string(std::lround((r.realTime - realStart) / kFrame)) + " " +
                             r.clip + (r.oneShot ? "" : " (own clip)"));
        }
        if (f.text("HUD/GoText").text != goText) {
            goText = f.text("HUD/GoText").text;
            events.push_back(at + "GoText " + goText);
        }
        if (f.shown("HUD/GoText") != goShown) {
            goShown = !goShown;
            events.push_back(at + (goShown ? "GoText shown" : "GoText hidden"));
        }
        if (f.shown("HUD/controls") != controlsShown) {
            controlsShown = !controlsShown;
            events.push_back(at + (controlsShown ? "controls shown" : "controls hidden"));
        }
    }
};

TEST_F(Countdown, BeepsAndTextsOneRealSecondApartThenControlsAndMusic) {
    prefs->setInt("Vehicle", 1);
    prefs->setInt("Level", 1);
    const std::vector<std::string> expected = {
        "1 beep",  // 0 s: set-up
        "1 controls hidden",
        "61 beep",  // 1 s
        "61 GoText 2",
        "121 beep",  // 2 s
        "121 GoText 3",
        "181 beep_go",  // 3 s: GO has a beep of its own
        "181 GoText GO",
        "241 music_day (own clip)",  // 4 s: the level's music, held back until now
        "241 GoText hidden",
        "241 controls shown",
    };
    struct Case {
        const char* name;
        int pauseAtFrame;  // 0: never paused
    };
    const Case cases[] = {
        {"running", 0},
        // game time stands still, yet the real-time waits finish and the controls come up
        {"paused half a second after set-up", 30},
        {"paused on the set-up frame", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound->clearRecord();
        engine->time().timeScale = 1;
        loadLevel();
        CountdownRecorder seen(*this);
        float budgetAtControls = -1;
        float budgetAtPause = -1;
        for (long frame = 1; frame <= 360; ++frame) {
            engine->frame(kFrame);
            seen.look(frame);
            if (frame == c.pauseAtFrame) {
                engine->callOperation(driver(), "pauseFunction", {});
                budgetAtPause = driver().mytime;
            }
            if (budgetAtControls < 0 && shown("HUD/controls")) budgetAtControls = driver().mytime;
        }
        EXPECT_EQ(seen.events, expected);
        if (c.pauseAtFrame == 0) {
            EXPECT_NEAR(budgetAtControls, 90 - 241 * kFrame, 1e-3f)
                << "about 86 s left when the controls come up";
        } else {
            EXPECT_EQ(driver().mytime, budgetAtPause) << "the budget stood still all along";
            EXPECT_EQ(budgetAtControls, budgetAtPause);
            EXPECT_TRUE(shown("HUD/pauseMenu"));
        }
    }
}

// The level's music follows the saved mode as the sky does; night had the day loop.
TEST_F(Countdown, TheMusicAfterTheCountdownIsTheModes) {
    prefs->setInt("Vehicle", 1);
    prefs->setInt("Level", 1);
    for (auto [mode, music] : {std::pair{0, "music_day"}, std::pair{1, "music_night"}}) {
        SCOPED_TRACE(music);
        prefs->setInt("Mode", mode);
        sound->clearRecord();
        loadLevel();
        for (int frame = 1; frame <= 245; ++frame) engine->frame(kFrame);
        std::vector<std::string> ownClips;
        for (const engine::PlayRequest& r : sound->started())
            if (!r.oneShot) ownClips.push_back(r.clip);
        EXPECT_EQ(ownClips, std::vector<std::string>{music});
    }
}

}  // namespace
}  // namespace game::test
