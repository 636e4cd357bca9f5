/*
 * Seeds the preferences as a finished drive would leave them, loads "Game Over" and checks the
 * panels, sounds, preferences and service reports that follow. Preferences, the sound record and
 * the reports outlive a scene load, so a test that opens the screen several times carries state
 * from one opening to the next, and has to reseed it, clear it or measure a difference. The
 * screen's component belongs to the loaded scene, so it is fetched again through result() after
 * each load instead of being held in a reference.
 */
#include <gtest/gtest.h>

#include "tests/game/level/result_screen_fixture.h"

namespace game::test {
namespace {

using ResultScreen = ResultScreenFixture;

TEST_F(ResultScreen, SettlesACompletionOnce) {
    // The second row of fields is seeded into the preferences before the load; cash and everything
    // below it is what the screen must produce.
    struct Case {
        const char* name;
        int total, earning, level, unlocked, rateUs;
        int cash;  // after the start, before any achievement pays
        std::int64_t score;
        int unlockedAfter;
        bool dialog, next;
    };
    // clang-format off
    const Case cases[] = {
        // the worked example: 500 + 170 on level 2, the score is cash times level
        {"level 2", 500, 170, 2, 2, 0, 670, 1340, 3, false, true},
        // a level below the highest open one leaves the unlock alone
        {"replayed level 4", 0, 150, 4, 6, 0, 150, 600, 6, false, true},
        // every third level offers rate-us while "RateUs" is 0
        {"level 3 asks to rate", 0, 150, 3, 3, 0, 150, 450, 4, true, true},
        {"level 6 highest open", 100, 150, 6, 6, 0, 250, 1500, 7, true, true},
        {"level 9 asks again", 0, 150, 9, 9, 0, 150, 1350, 10, true, true},
        {"level 5 does not ask", 0, 150, 5, 5, 0, 150, 750, 6, false, true},
        {"rated already: never again", 0, 150, 9, 9, 1, 150, 1350, 10, false, true},
        // a free drive before any level was chosen: level 0 is not every third level
        {"level 0", 0, 150, 0, 3, 0, 150, 0, 3, false, true},
        // the last level: unlocks 11 and offers no next level
        {"level 10", 1000, 200, 10, 10, 0, 1200, 12000, 11, false, false},
        // 300,000,000 x 9 wraps in 32 bits and is reported sign-extended
        {"score overflow", 299999850, 150, 9, 1, 1, 300000000, -1594967296, 1, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Being signed out stops the 1000 reward only: reports are still recorded, which the
        // checks on score and report count below rely on.
        services->setSignedIn(false);  // no achievement pays here; the next test covers them
        prefs->setInt("TotalEarning", c.total);
        prefs->setInt("UnlockedLevel", c.unlocked);
        prefs->setInt("RateUs", c.rateUs);
        // "Rateus" is a different key from "RateUs": the latter decides whether the dialog is
        // offered, the former is written when it shows. Without this reset the 1 left by the level
        // 3 case would fail the level 5 case.
        prefs->setInt("Rateus", 0);
        stored(c.level, "LevelComplete", c.earning, 12);
        // Reports pile up over the cases, so the count is taken as a difference: one score for
        // each completion, plus one achievement on level 1 or 10. Level 10 therefore adds two.
        const std::size_t before = services->reports().size();
        openResult();

        EXPECT_EQ(prefs->getInt("TotalEarning"), c.cash);
        EXPECT_EQ(result().totalEarning, c.cash);
        EXPECT_EQ(text("Panels/Time").text, " 12 Sec");
        EXPECT_EQ(text("Panels/Earning").text, " $ " + std::to_string(c.earning));
        EXPECT_EQ(scoresReported().back(), c.score);
        EXPECT_EQ(services->reports().size() - before,
                  1u + (c.level == 1 ? 1u : 0u) + (c.level == 10 ? 1u : 0u));
        EXPECT_EQ(prefs->getInt("UnlockedLevel"), c.unlockedAfter);
        EXPECT_EQ(shown("Panels/RateUs"), c.dialog);
        EXPECT_EQ(prefs->getInt("Rateus"), c.dialog ? 1 : 0) << "written when the dialog shows";
        EXPECT_TRUE(shown("Panels/Complete"));
        // The panel around the button was just found shown, so a false here means the button
        // itself was hidden.
        EXPECT_EQ(shown("Panels/Complete/Next"), c.next);
        EXPECT_FALSE(shown("Panels/Crash") || shown("Panels/TimeUp"));
        EXPECT_EQ(played("complete"), 1);
        EXPECT_EQ(played("crash"), 0);
        // Without this the next case would count this case's clip as well and find two.
        sound->clearRecord();
        frames(3);
        EXPECT_EQ(prefs->getInt("TotalEarning"), c.cash) << "settled once, not per frame";
    }
}

TEST_F(ResultScreen, OtherOutcomesShowTheirPanelAndSettleOnlyTheEarning) {
    struct Case {
        const char* name;
        const char* outcome;
        const char* panel;  // null: none
        int crashClips;
    };
    const Case cases[] = {
        {"crash", "Crash", "Panels/Crash", 1},
        {"time up", "TimeUp", "Panels/TimeUp", 1},
        // a skip and anything unknown show no panel and play nothing
        {"skipped", "LevelSkipped", nullptr, 0},
        {"fresh store", "", nullptr, 0},
        {"unknown text", "levelcomplete", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt("TotalEarning", 40);
        prefs->setInt("UnlockedLevel", 3);
        // Level 3 with level 3 as the highest open would, on a completion, unlock level 4 and
        // raise the dialog, so the checks below do catch an outcome wrongly taken for one.
        stored(3, c.outcome, 5, 7);
        sound->clearRecord();
        openResult();
        EXPECT_EQ(prefs->getInt("TotalEarning"), 45) << "the earning is added whatever the outcome";
        EXPECT_EQ(text("Panels/Time").text, " 7 Sec");
        // Looks at all three panels, so a second one shown by mistake fails too. The null test
        // comes first because a std::string must not be built from a null pointer.
        for (const char* panel : {"Panels/Crash", "Panels/TimeUp", "Panels/Complete"})
            EXPECT_EQ(shown(panel), c.panel && std::string(c.panel) == panel) << panel;
        EXPECT_EQ(played("crash"), c.crashClips);
        EXPECT_EQ(played("complete"), 0);
        EXPECT_TRUE(scoresReported().empty());
        EXPECT_EQ(prefs->getInt("UnlockedLevel"), 3);
        EXPECT_FALSE(shown("Panels/RateUs"));
    }
}

TEST_F(ResultScreen, LevelOneAchievementPaysOnceEvenAfterACrash) {
    prefs->setInt("TotalEarning", 0);
    stored(1, "Crash", 0);
    // Loads directly because openResult() also runs a frame, and the next two checks need the
    // moment between creation and that frame.
    ASSERT_TRUE(engine->scenes().loadNow("Game Over").ok());  // created, not yet framed
    EXPECT_EQ(achievementsReported(), std::vector<std::string>{"ach.level1"})
        << "the report depends on the level only";
    EXPECT_EQ(prefs->getInt("TotalEarning"), 0) << "the reward waits for the facility's answer";
    engine->frame(kFrame);
    EXPECT_EQ(prefs->getInt("TotalEarning"), 1000);

    // The first completion of level 1 on a fresh install, then the second.
    stored(1, "LevelComplete", 170);
    openResult();
    engine->frame(kFrame);
    EXPECT_EQ(prefs->getInt("TotalEarning"), 1170) << "the achievement was unlocked already";
    EXPECT_EQ(achievementsReported().size(), 2u) << "reported again, accepted no more";

    // Level 10 has its own achievement; its reward comes even when the scene is left at once.
    stored(10, "LevelComplete", 150);
    openResult();
    result().Restart();
    frames(3);
    // 1170 carried over, 150 earned and 1000 for the level 10 achievement make 2320.
    EXPECT_EQ(prefs->getInt("TotalEarning"), 1170 + 150 + 1000);
}

TEST_F(ResultScreen, ButtonsShowAnInterstitialThenLoadBehindTheBar) {
    struct Case {
        const char* name;
        int level;
        // A pointer to member lets one loop press any of the buttons.
        void (FinalGameOver::*button)();
        const char* scene;  // null: stays
        int levelAfter;
    };
    const Case cases[] = {
        {"restart", 4, &FinalGameOver::Restart, "GamePlay", 4},
        {"next", 4, &FinalGameOver::Next, "GamePlay", 5},
        {"next from level 9", 9, &FinalGameOver::Next, "GamePlay", 10},
        // the last level: the interstitial only
        {"next from level 10", 10, &FinalGameOver::Next, nullptr, 10},
        {"menu", 4, &FinalGameOver::mainMenu, "Main Menu", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored(c.level, "LevelComplete", 150);
        openResult();
        // The scene data holds no ad service, and every load starts from that data, so each case
        // adds its own.
        engine->scene().createObject("Ads").addComponent<CountingAds>();
        // The counter is static and so shared by all instances; zeroed just before the press, it
        // counts this button alone.
        CountingAds::interstitials = 0;
        (result().*c.button)();
        EXPECT_EQ(CountingAds::interstitials, 1);
        // No frame has run since the press, so the level must be stored by the button itself,
        // before the next scene loads.
        EXPECT_EQ(prefs->getInt("Level"), c.levelAfter);
        EXPECT_EQ(shown("Loading"), c.scene != nullptr);
        EXPECT_EQ(result().LoadingCheck, c.scene != nullptr);
        if (!c.scene) continue;
        frames(30);
        EXPECT_EQ(engine->scene().name(), c.scene);
    }
}

TEST_F(ResultScreen, RateButtonsOpenTheStorePageOnceAndCloseTheDialog) {
    prefs->setInt("UnlockedLevel", 3);
    stored(3, "LevelComplete", 150);
    openResult();
    ASSERT_TRUE(shown("Panels/RateUs"));
    result().rateuslater();
    EXPECT_FALSE(shown("Panels/RateUs"));
    // Putting it off closes the dialog but leaves the key at 0, which is what lets level 6 ask
    // again below.
    EXPECT_EQ(prefs->getInt("RateUs"), 0);

    stored(6, "LevelComplete", 150);
    openResult();
    ASSERT_TRUE(shown("Panels/RateUs")) << "later: asked again on the next third level";
    result().rateusnow();
    EXPECT_FALSE(shown("Panels/RateUs"));
    EXPECT_EQ(prefs->getInt("RateUs"), 1);
    EXPECT_EQ(app->openedLinks(), std::vector<std::string>{"https://example.com/stunt-drive"});

    // The engine was given a pointer to this object, so changing the field is enough and nothing
    // is provided again.
    deployment.links.storePage = "javascript:alert(1)";  // settings that slipped through
    stored(9, "LevelComplete", 150);
    openResult();
    EXPECT_FALSE(shown("Panels/RateUs")) << "rated: never offered again";
    result().rateusnow();
    // The one link is from the first press; this press adds none.
    EXPECT_EQ(app->openedLinks().size(), 1u) << "only http and https links reach the system";
}

TEST_F(ResultScreen, LoadingBarPulsesWhileItsFlagIsSet) {
    stored(2, "Crash", 0);
    openResult();
    // Set by hand, so the bar runs without a button or a scene load that would replace the screen.
    result().LoadingCheck = true;
    frames(3);
    // One percent a frame: three frames give 3%. The frame inside openResult() ran before the flag
    // was set and does not count.
    EXPECT_EQ(text("Loading/Value").text, "3%");
    result().LoadingCheck = false;
    frames(2);
    EXPECT_EQ(text("Loading/Value").text, "3%");
}

}  // namespace
}  // namespace game::test
