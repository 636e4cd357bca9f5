/*
 * Presses the main menu's buttons in the loaded menu scene and checks what they leave behind:
 * objects shown or hidden, saved values, ad calls, opened links, clicks and log lines. Every test
 * loads the scene and runs a frame before it presses a button. The store outlives a reload of the
 * scene, which the rating count relies on, and so does the memory that a first Play has happened.
 */
#include <gtest/gtest.h>

#include "game/ads/game_service_ids.h"
#include "platform/services/game_services.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace game::test {
namespace {

using MainMenuTest = MenuSceneFixture;

// The dialog is decided on the stored count before that count is raised: a stored 3 offers it and
// leaves 4, a stored 2 does not and leaves 3. The offer also needs a rating flag of 0.
TEST_F(MainMenuTest, RateDialogComesOnEveryThirdOpeningUntilRated) {
    struct Case {
        const char* name;
        int storedCount;  // "ShowRateDialog" before the opening
        int rated;        // "AlreadyRated"
        bool dialogShownBefore;
        bool dialogShown;
    };
    const Case cases[] = {
        {"second opening", 2, 0, false, false},
        {"third opening", 3, 0, false, true},
        {"sixth opening", 6, 0, false, true},
        {"ninth opening", 9, 0, false, true},
        {"seventh opening", 7, 0, false, false},
        // rated: hidden even when the content left it up, and never offered again
        {"rated, on a third opening", 9, 1, true, false},
        {"rated, on another opening", 4, 1, true, false},
        // a value other than 0 or 1 neither hides nor offers it
        {"rating flag of 2", 3, 2, false, false},
    };
    loadMenu();
    engine->frame(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt("ShowRateDialog", c.storedCount);
        prefs->setInt("AlreadyRated", c.rated);
        object("RateUsDialog").setActive(c.dialogShownBefore);
        // an enabling, as on the return from the garage
        object("Menu").setActive(false);
        // The enabling itself runs the check, with no frame in between, so the count, the flag and
        // the dialog's earlier state must all be set before this line.
        object("Menu").setActive(true);
        EXPECT_EQ(shown("RateUsDialog"), c.dialogShown);
        EXPECT_EQ(prefs->getInt("ShowRateDialog"), c.storedCount + 1)
            << "the count rises on every opening, rated or not";
    }
}

TEST_F(MainMenuTest, ThreeOpeningsOfAFreshInstallCountOneTwoThree) {
    std::vector<bool> offered;
    // The store starts without a count, yet three openings end at 4: the first counts as 1 and
    // leaves 2, the second sees 2 and leaves 3, the third sees 3, offers the dialog and leaves 4.
    for (int opening = 0; opening < 3; ++opening) {
        loadMenu();
        engine->frame(kFrame);
        offered.push_back(shown("RateUsDialog"));
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(prefs->getInt("ShowRateDialog"), 4);
}

TEST_F(MainMenuTest, PlayOpensTheGarageAfterFourSecondsAndOnlyLaterPlaysShowInterstitials) {
    loadMenu();
    engine->frame(kFrame);
    EXPECT_EQ(RecordingAds::calls, std::vector<std::string>{"RequestBannerTopRight"});

    menu().Play();
    EXPECT_TRUE(shown("Loading"));
    EXPECT_TRUE(menu().LoadingCheck);
    EXPECT_EQ(clicks(), 1);
    // With the 0.2 s run further down, the checks fall at 3.9 s and 4.1 s, either side of the
    // delay.
    run(3.9);
    EXPECT_FALSE(shown("GaragePanel")) << "not before four seconds";
    EXPECT_GT(bar(), 100 - 1) << "the bar crept one per frame up to its end";
    EXPECT_EQ(text("Loading/LoadingValue").text, "100%");
    run(0.2);
    EXPECT_TRUE(shown("GaragePanel"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_TRUE(shown("VehicleCam"));
    EXPECT_FALSE(shown("MainMenuCam"));
    EXPECT_FALSE(shown("Menu"));
    EXPECT_FALSE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_FALSE(menu().LoadingCheck);
    EXPECT_EQ(bar(), 0);
    EXPECT_EQ(RecordingAds::calls,
              (std::vector<std::string>{"RequestBannerTopRight", "CreateAndLoadRewardedAd"}))
        << "the first Play since start shows no interstitial; the garage asks for a video";

    // Back in the menu and again in a later load of the scene: each Play asks for one.
    object("Menu").setActive(true);
    menu().Play();
    // Reloading does not make the next Play a first one again, so the second and third Plays each
    // ask for an interstitial. Neither is given its four seconds to open the garage, so the
    // rewarded video is requested only once.
    loadMenu();
    engine->frame(kFrame);
    menu().Play();
    EXPECT_EQ(
        RecordingAds::calls,
        (std::vector<std::string>{"RequestBannerTopRight", "CreateAndLoadRewardedAd",
                                  "ShowInterstitial", "RequestBannerTopRight", "ShowInterstitial"}))
        << "the banner once per load of the scene, not on re-enabling";
}

// The privacy button reaches the ad service's consent dialog, with its click.
TEST_F(MainMenuTest, PrivacyOpensTheAdServicesConsentDialog) {
    loadMenu();
    engine->frame(kFrame);
    menu().PrivacyButton();
    EXPECT_EQ(RecordingAds::calls,
              (std::vector<std::string>{"RequestBannerTopRight", "ShowPrivacyDialog"}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(MainMenuTest, WithoutAnAdServicePlayStillReachesTheGarage) {
    loadMenu(false);
    engine->frame(kFrame);
    menu().Play();
    // Only a Play after the first asks for an interstitial, so this second press is the one that
    // has to get by without the service.
    menu().Play();
    run(4.1);
    EXPECT_TRUE(shown("GaragePanel"));
    EXPECT_NE(logText().find("Cannot Find Gameobject with script Attached"), std::string::npos);
}

TEST_F(MainMenuTest, BackKeyHoldsTheExitDialogUpAndYesQuits) {
    loadMenu();
    engine->frame(kFrame);
    input.setKey("Escape", true);
    engine->frame(kFrame);
    EXPECT_TRUE(shown("ExitDialog"));
    menu().ExitDialogNoButton();
    EXPECT_FALSE(shown("ExitDialog"));
    engine->frame(kFrame);
    EXPECT_TRUE(shown("ExitDialog")) << "shown again while the key is still held";
    // The key must be up before the next frame, which would otherwise raise the dialog again, as
    // it did just above.
    input.setKey("Escape", false);
    menu().ExitDialogNoButton();
    engine->frame(kFrame);
    EXPECT_FALSE(shown("ExitDialog"));
    EXPECT_FALSE(engine->quitRequested());

    menu().Exit();
    EXPECT_TRUE(shown("ExitDialog"));
    menu().ExitDialogYesButton();
    // Four handlers have run by now, No twice, Exit and Yes, but they make three clicks, not one
    // each.
    EXPECT_EQ(clicks(), 3);
    engine->frame(kFrame);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MainMenuTest, LinksAndRatingButtons) {
    struct Case {
        const char* name;
        void (MainMenu::*press)();
        const char* link;
        bool rated;
        bool dialogAfter;  // with the dialog up before the press
    };
    const Case cases[] = {
        {"rate in the dialog closes it", &MainMenu::RateUsButton, "https://store.example/game",
         true, false},
        {"the other rate button leaves it", &MainMenu::RateUsLink, "https://store.example/game",
         true, true},
        {"more games", &MainMenu::MoreAppsButton, "https://store.example/maker", false, true},
        {"social page", &MainMenu::FaceBookButton, "https://social.example/maker", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A rate button in an earlier case sets this to 1; it is cleared before the scene loads,
        // so each case starts unrated.
        prefs->setInt("AlreadyRated", 0);
        loadMenu();
        engine->frame(kFrame);
        object("RateUsDialog").setActive(true);
        std::size_t before = app->openedLinks().size();
        int clicked = clicks();
        (menu().*c.press)();
        ASSERT_EQ(app->openedLinks().size(), before + 1);
        EXPECT_EQ(app->openedLinks().back(), c.link);
        EXPECT_EQ(prefs->getInt("AlreadyRated"), c.rated ? 1 : 0);
        EXPECT_EQ(shown("RateUsDialog"), c.dialogAfter);
        EXPECT_EQ(clicks(), clicked + 1);
    }
}

// Records which of the facility's views were opened.
struct RecordingServices : engine::GameServices {
    // Holds the view names in call order; progress and score reports are dropped and their
    // completions are never called.
    std::vector<std::string> opened;
    void showAchievementsView() override { opened.emplace_back("achievements"); }
    void showLeaderboardView() override { opened.emplace_back("leaderboard"); }
    void reportProgress(std::string_view, double, Completion) override {}
    void reportScore(std::int64_t, std::string_view, Completion) override {}
};

TEST_F(MainMenuTest, TheServicesViewsOpenAndARunWithoutThemGoesOn) {
    loadMenu();
    engine->frame(kFrame);
    log.clearCaptured();
    menu().ShowAchievement();
    menu().ShowLeaderBoard();
    // ShowAchievement() logs its own "Achievements" line with or without the service, and
    // ShowLeaderBoard() has none, so the three lines are two from the first call and one from the
    // second.
    EXPECT_EQ(log.captured(),
              (std::vector<std::string>{"Achievements", "Game services are not available",
                                        "Game services are not available"}));

    RecordingServices services;
    GameServiceIds ids;
    // Declared after the two objects they point to, so they are destroyed before them.
    engine::Provided<engine::GameServices> providedServices{*engine, &services};
    engine::Provided<GameServiceIds> providedIds{*engine, &ids};
    log.clearCaptured();
    menu().ShowLeaderBoard();
    menu().ShowAchievement();
    EXPECT_EQ(services.opened, (std::vector<std::string>{"leaderboard", "achievements"}));
    EXPECT_EQ(log.captured(), std::vector<std::string>{"Achievements"});
}

}  // namespace
}  // namespace game::test
