#include <gtest/gtest.h>

#include "game/level/coin_count.h"
#include "tests/game/level/level_scene_fixture.h"

namespace game::test {
namespace {

struct TimeBudget : LevelSceneFixture {
    TimeBudget() {
        prefs->setInt("Vehicle", 1);
        prefs->setInt("Level", 1);  // 90 s
    }
};

TEST(TimeLabel, FormatsBelowAndFromAMinute) {
    struct Case {
        float seconds;
        const char* label;
    };
    const Case cases[] = {
        {90, "1:30"},
        {75.3f, "1:15"},   // whole seconds from the truncated value
        {61.5f, "1:01"},   // seconds always in two digits
        {60, "1:00"},      // a whole minute is already the minute form
        {59.9f, "59Sec"},  // truncated, not rounded, and no space
        {0.4f, "0Sec"},
        {-0.3f, "0Sec"},  // toward zero: the frame that overdraws the budget still reads 0Sec
        {600, "10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(HudCameraScript::formatTime(c.seconds), c.label);
    }
}

TEST_F(TimeBudget, LabelCountsDownFromTheFirstFrame) {
    loadLevel();
    engine->frame(kFrame);
    EXPECT_EQ(timeLabel(), "1:29") << "the first frame already takes its duration off 90";
    std::string before = timeLabel();
    while (driver().mytime >= 60) {
        before = timeLabel();
        engine->frame(kFrame);
    }
    EXPECT_EQ(before, "1:00");
    EXPECT_EQ(timeLabel(), "59Sec") << "the frame that goes below a minute";
}

TEST_F(TimeBudget, CheckpointTimeAddedToTheBudgetShowsOnTheNextFrame) {
    loadLevel();
    while (timeLabel() != "45Sec") engine->frame(kFrame);
    // The checkpoint handler adds its 30 seconds straight to the public budget.
    HudCameraScript::instance->mytime += 30;
    engine->frame(kFrame);
    EXPECT_EQ(timeLabel(), "1:15");
    frames(60);
    EXPECT_EQ(timeLabel(), "1:14") << "and the count goes on from there";
}

TEST_F(TimeBudget, RunningOutShowsTheResultOneFrameAfterTheLastZero) {
    // A two-second budget at four frames a second: every value is exact in binary.
    prefs->setInt("Earning", 99);
    prefs->setInt("Time", 99);
    loadLevel();
    driver().levels[0].levelTime = 2;
    struct Seen {
        std::string label;
        bool panel, script;
        std::string outcome;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 11; ++i) {
        engine->frame(0.25);
        seen.push_back({timeLabel(), shown("HUD/GameOverPanel"), shown("GameOverScript"),
                        prefs->getString("GameOver")});
    }
    const std::vector<Seen> expected = {
        {"1Sec", false, false, ""},      // 1.75
        {"1Sec", false, false, ""},      // 1.5
        {"1Sec", false, false, ""},      // 1.25
        {"1Sec", false, false, ""},      // 1.0
        {"0Sec", false, false, ""},      // 0.75
        {"0Sec", false, false, ""},      // 0.5
        {"0Sec", false, false, ""},      // 0.25
        {"0Sec", false, false, ""},      // 0: still counts, the test is "0 or more"
        {"0Sec", false, false, ""},      // -0.25: the frame that overdraws still shows 0Sec
        {"0Sec", true, true, "TimeUp"},  // the next frame is the time-up
        {"0Sec", true, true, "TimeUp"},  // and it repeats while the budget stays below zero
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].label, expected[i].label);
        EXPECT_EQ(seen[i].panel, expected[i].panel);
        EXPECT_EQ(seen[i].script, expected[i].script);
        EXPECT_EQ(seen[i].outcome, expected[i].outcome);
    }
    EXPECT_EQ(prefs->getInt("Earning"), 0);
    EXPECT_EQ(prefs->getInt("Time"), 0);
    EXPECT_FLOAT_EQ(driver().mytime, -0.25f) << "the budget stops at the first value below zero";
}

// A stand-in for the vehicle trigger handler, which keeps the level's coin count.
struct CoinCounter : engine::Component, CoinCount {
    std::int32_t CoinsCollect = 0;
    int coinsCollected() const override { return CoinsCollect; }
};

TEST_F(TimeBudget, OutcomesStoreWhatTheResultScreenReads) {
    struct Case {
        const char* name;
        const char* operation;
        int coins;  // -1: no trigger handler in the scene
        float left;
        int earning, time;
        const char* outcome;
    };
    const Case cases[] = {
        // no coin counter yet: the base pay only; the fraction of a second is dropped
        {"completed, no trigger handler", "LevelComplete", -1, 12.7f, 150, 12, "LevelComplete"},
        // two per coin on top of the base pay
        {"completed with 10 coins", "LevelComplete", 10, 12.7f, 170, 12, "LevelComplete"},
        {"completed in the last second", "LevelComplete", 0, 0.9f, 150, 0, "LevelComplete"},
        // a crash pays nothing whatever is left
        {"crashed", "LevelFailed", 10, 40.2f, 0, 0, "Crash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt("Earning", 99);
        prefs->setInt("Time", 99);
        prefs->setString("GameOver", "");
        loadLevel();
        if (c.coins >= 0) object("Cars/Car1").addComponent<CoinCounter>().CoinsCollect = c.coins;
        frames(30);
        EXPECT_FALSE(shown("HUD/GameOverPanel"));
        EXPECT_FALSE(shown("GameOverScript"));
        HudCameraScript::instance->mytime = c.left;
        ASSERT_TRUE(engine->callOperation(*HudCameraScript::instance, c.operation, {}));
        EXPECT_EQ(prefs->getInt("Earning"), c.earning);
        EXPECT_EQ(prefs->getInt("Time"), c.time);
        EXPECT_EQ(prefs->getString("GameOver"), c.outcome);
        EXPECT_TRUE(shown("HUD/GameOverPanel"));
        EXPECT_TRUE(shown("GameOverScript"));
        frames(2);
        EXPECT_EQ(driver().mytime, c.left) << "the outcome stops the budget";
    }
}

TEST_F(TimeBudget, PauseFreezesBudgetAndLabelAndResumeGoesOnFromThere) {
    loadLevel();
    frames(300);  // past the countdown: the controls are up
    HudCameraScript& hud = driver();
    ASSERT_TRUE(shown("HUD/controls"));
    engine->callOperation(hud, "pauseFunction", {});
    const float atPause = hud.mytime;
    const std::string label = timeLabel();
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_FALSE(shown("HUD/controls"));
    EXPECT_TRUE(shown("HUD/pauseMenu"));
    frames(600);
    EXPECT_EQ(hud.mytime, atPause);
    EXPECT_EQ(timeLabel(), label);

    engine->callOperation(hud, "resumeFunction", {});
    EXPECT_EQ(engine->time().timeScale, 1);
    EXPECT_TRUE(shown("HUD/controls"));
    EXPECT_FALSE(shown("HUD/pauseMenu"));
    engine->frame(kFrame);
    EXPECT_FLOAT_EQ(hud.mytime, atPause - static_cast<float>(kFrame))
        << "one frame on from the paused value";
    EXPECT_EQ(clicks(), 0) << "pause and resume make no click";
}

}  // namespace
}  // namespace game::test
