/*
 * Drives the level list in the loaded menu scene: which locks are hidden for a saved
 * "UnlockedLevel", what a level button stores and loads, and when the way back reaches the garage.
 * A test sets the unlocked count before open(), since activating the panels and running a frame
 * applies it to the locks. Results are read from the scene, the store, the log and the recorded ad
 * calls, and game play counts as reached once an object named "Road" exists.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_manager.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace game::test {
namespace {

struct LevelList : MenuSceneFixture {
    void open() {
        loadMenu();
        object("LevelPanel").setActive(true);
        object("Levels").setActive(true);
        engine->frame(kFrame);
    }
    // An icon counts as open when its lock is not shown. Only ten buttons are checked, so a saved
    // 12 still gives 1 to 10.
    std::vector<int> openIcons() {
        std::vector<int> open;
        for (int i = 1; i <= 10; ++i)
            if (!shown("LevelPanel/L" + std::to_string(i) + "/Lock")) open.push_back(i);
        return open;
    }
    bool inGamePlay() { return engine->scene().find("Road") != nullptr; }
};

TEST_F(LevelList, OpeningHidesTheLocksOfTheOpenLevels) {
    struct Case {
        const char* name;
        int unlocked;  // "UnlockedLevel" saved before; 0 is a fresh install
        int unlockedAfter;
        std::vector<int> open;
    };
    const Case cases[] = {
        {"fresh install", 0, 1, {1}},
        {"three open", 3, 3, {1, 2, 3}},
        // beyond the buttons: every lock goes, the saved value stays
        {"above ten", 12, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt("UnlockedLevel", c.unlocked);
        // The fresh-install case leaves "1 0" under this key; without the reset the next case
        // would still find it.
        prefs->setString("1", "");
        open();
        EXPECT_EQ(prefs->getInt("UnlockedLevel"), c.unlockedAfter);
        EXPECT_EQ(prefs->getString("1"), c.unlocked == 0 ? "1 0" : "");
        EXPECT_EQ(openIcons(), c.open);
        EXPECT_EQ(levels().levelNum, 1);
    }
}

TEST_F(LevelList, ALockedLevelIsSavedButRefusedWithTheDialog) {
    prefs->setInt("UnlockedLevel", 3);
    open();
    log.clearCaptured();
    levels().LoadLevel("4");
    EXPECT_EQ(prefs->getInt("Level"), 4) << "saved although locked";
    EXPECT_TRUE(shown("LevelPanel/LockDialog"));
    EXPECT_EQ(clicks(), 2) << "a level button plays the click twice";
    EXPECT_EQ(log.captured(), std::vector<std::string>{"4"});
    run(1);
    EXPECT_FALSE(inGamePlay());
    EXPECT_FALSE(shown("Loading"));
    levels().OkButtonClick();
    EXPECT_FALSE(shown("LevelPanel/LockDialog"));
}

TEST_F(LevelList, AnOpenLevelLoadsGamePlayBehindTheBar) {
    prefs->setInt("UnlockedLevel", 3);
    open();
    levels().LoadLevel("3");
    EXPECT_EQ(prefs->getInt("Level"), 3);
    EXPECT_FALSE(shown("LevelPanel/LockDialog"));
    EXPECT_TRUE(shown("Loading"));
    std::vector<std::string> labels;
    // The limit of 30 frames makes a load that never comes fail at the check below instead of
    // looping forever.
    for (int i = 0; i < 30 && !inGamePlay(); ++i) {
        engine->frame(kFrame);
        if (!inGamePlay()) labels.push_back(text("Loading/LoadingValue").text);
    }
    EXPECT_TRUE(inGamePlay());
    ASSERT_FALSE(labels.empty());
    for (const std::string& l : labels) EXPECT_EQ(l.back(), '%') << l;
    EXPECT_EQ(labels.front().find('.'), std::string::npos) << "whole percentages";
}

TEST_F(LevelList, SelectWithNothingPickedPlaysLevelOne) {
    open();
    // Opening with a fresh store raised the unlocked count from 0 to 1, so level 1 is open and can
    // load.
    levels().selectlevel();
    EXPECT_EQ(prefs->getInt("Level"), 1);
    EXPECT_TRUE(shown("Loading"));
}

TEST_F(LevelList, ANameThatIsNoNumberStopsAfterTheClick) {
    open();
    prefs->setInt("Level", 7);
    for (const char* name : {"", "two", "3a", " 3"}) {
        SCOPED_TRACE(name);
        levels().LoadLevel(name);
        EXPECT_EQ(prefs->getInt("Level"), 7);
        EXPECT_FALSE(shown("Loading"));
        EXPECT_FALSE(shown("LevelPanel/LockDialog"));
    }
    // Four names give four clicks, where a valid number plays two: the handler stops before the
    // second.
    EXPECT_EQ(clicks(), 4);
}

TEST_F(LevelList, UnlockButtonOpensOneMoreWithoutUpperBound) {
    prefs->setInt("UnlockedLevel", 2);
    open();
    levels().unlocklevelbutton();
    EXPECT_EQ(prefs->getInt("UnlockedLevel"), 3);
    EXPECT_EQ(prefs->getInt("unlockleveladd"), 1);
    EXPECT_EQ(openIcons(), (std::vector<int>{1, 2, 3})) << "at once";
    // From 3, nine more presses give 12, past the ten buttons.
    for (int i = 0; i < 9; ++i) levels().unlocklevelbutton();
    EXPECT_EQ(prefs->getInt("UnlockedLevel"), 12);
}

TEST_F(LevelList, BackAsksForAnInterstitialFirstAndReturnsAfterASecond) {
    open();
    // Drops the banner request made while the menu loaded, so the list holds only what
    // BackButton() asks for.
    RecordingAds::calls.clear();
    levels().BackButton();
    EXPECT_EQ(RecordingAds::calls, std::vector<std::string>{"ShowInterstitial"});
    EXPECT_EQ(clicks(), 1);
    // Running 0.9 s and then 0.2 s puts the checks on either side of the one-second delay.
    run(0.9);
    EXPECT_TRUE(shown("LevelPanel"));
    float crept = bar();
    EXPECT_GT(crept, 50);
    run(0.2);
    EXPECT_FALSE(shown("LevelPanel"));
    EXPECT_FALSE(shown("Levels"));
    EXPECT_TRUE(shown("GaragePanel"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_FALSE(levels().LoadingCheck);
    EXPECT_GT(bar(), crept) << "the bar keeps the value it reached";
}

}  // namespace
}  // namespace game::test
