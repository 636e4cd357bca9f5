/*
 * Tests the garage: browsing, buying, the rewarded video and the ways out to the mode panel and
 * the main menu. Each test opens the garage through open, then calls the button methods directly
 * and reads the outcome from saved preferences, texts and which objects are shown. Money and
 * ownership live in the preferences, so a test that needs cash stores it before opening. Some
 * results appear at once and others only with the next frame or after a delay, so the frames
 * between a call and its check matter.
 */
#include <gtest/gtest.h>

#include "tests/game/menus/menu_scene_fixture.h"

namespace game::test {
namespace {

// The garage opened straight, as the main menu's routine leaves it.
struct Garage : MenuSceneFixture {
    void open(int index = 0) {
        loadMenu();
        object("MainMenuPanel").setActive(false);
        object("Menu").setActive(false);
        // The index is set before the garage object goes active, so the frame below already shows
        // the arrows and lock for that vehicle.
        garage().activeObjectIdx = index;
        object("GaragePanel").setActive(true);
        object("Garage").setActive(true);
        engine->frame(kFrame);
    }
};

TEST_F(Garage, FreshInstallOwnsTheFirstVehicleOnly) {
    open();
    EXPECT_EQ(prefs->getInt("Vehicle1"), 1);
    EXPECT_EQ(prefs->getInt("texture"), 0);
    EXPECT_TRUE(shown("Models/V1"));
    EXPECT_FALSE(shown("GaragePanel/Lock"));
    EXPECT_FALSE(shown("GaragePanel/Buy"));
    EXPECT_EQ(text("GaragePanel/Cash").text, "0$");
    EXPECT_EQ(text("GaragePanel/Price").text, "FREE") << "untouched until the first arrow";

    garage().RightFun();
    engine->frame(kFrame);
    EXPECT_TRUE(shown("GaragePanel/Lock"));
    EXPECT_TRUE(shown("GaragePanel/Buy"));
    EXPECT_TRUE(garage().isLocked);
    EXPECT_EQ(text("GaragePanel/Price").text, "300$");
    EXPECT_FALSE(shown("Models/V1"));
    EXPECT_TRUE(shown("Models/V2"));
    EXPECT_TRUE(shown("Cards/C2")) << "the parallel set follows the browsing";
    EXPECT_EQ(clicks("click_soft"), 1) << "the arrows have their own click";
    EXPECT_EQ(log.captured().back(), "0") << "the index before the step";
}

TEST_F(Garage, ArrowsHideAtTheEndsAndWrapWhenCalledThere) {
    struct Case {
        const char* name;
        int index;
        bool left, right;
    };
    const Case cases[] = {
        {"first vehicle", 0, false, true},
        {"a middle one", 3, true, true},
        {"last vehicle", 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.index);
        EXPECT_EQ(shown("GaragePanel/Left"), c.left);
        EXPECT_EQ(shown("GaragePanel/Right"), c.right);
    }
    // The methods are called directly because the matching arrow is hidden at each end. Left from
    // 0 goes to 5, the last of six, and right from there returns to 0.
    open(0);
    garage().LeftFun();
    EXPECT_EQ(garage().activeObjectIdx, 5);
    garage().RightFun();
    EXPECT_EQ(garage().activeObjectIdx, 0);
}

TEST_F(Garage, BuyingNeedsMoreCashThanThePrice) {
    struct Case {
        const char* name;
        int cash;
        bool unlockDialog, cashDialog;
    };
    const Case cases[] = {
        // equal is not enough: kept as the garage has always tested it
        {"cash equal to the price", 900, false, true},
        {"one more than the price", 901, true, false},
        {"far below", 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->setInt("TotalEarning", c.cash);
        // Index 2 is the third vehicle, priced at 900, which puts the first two cases on either
        // side of the limit.
        open(2);
        garage().NextBtnFun();
        EXPECT_EQ(shown("GaragePanel/UnlockDialog"), c.unlockDialog);
        EXPECT_EQ(shown("GaragePanel/CashDialog"), c.cashDialog);
        // An owned vehicle moves on after about one second, so 1.5 seconds would be enough to
        // reveal a wrong move.
        run(1.5);
        EXPECT_TRUE(shown("GaragePanel")) << "a locked vehicle does not move on";
    }
}

TEST_F(Garage, YesBuysAndNextThenGoesOnWithTheVehicle) {
    // One more than the price of 900 is the least cash that buys this vehicle, and it leaves 1.
    prefs->setInt("TotalEarning", 901);
    open(2);
    garage().NextBtnFun();
    garage().UnlockYesFun();
    EXPECT_EQ(prefs->getInt("TotalEarning"), 1);
    EXPECT_EQ(prefs->getInt("Vehicle3"), 1);
    EXPECT_EQ(text("GaragePanel/Cash").text, "1$");
    EXPECT_FALSE(shown("GaragePanel/UnlockDialog"));
    EXPECT_TRUE(shown("GaragePanel/Lock")) << "until the next frame's lock step";
    engine->frame(kFrame);
    EXPECT_FALSE(shown("GaragePanel/Lock"));
    EXPECT_FALSE(shown("GaragePanel/Buy"));

    garage().NextBtnFun();
    EXPECT_FALSE(shown("Models/V3"));
    EXPECT_TRUE(shown("Loading"));
    // The move comes between 54 and 66 frames after the call, so the panel is checked on both
    // sides of one second.
    run(0.9);
    EXPECT_TRUE(shown("GaragePanel"));
    run(0.2);
    // The two preferences count differently: Vehicle starts from 1 and texture from 0, so index 2
    // is saved as 3 and as 2.
    EXPECT_EQ(prefs->getInt("Vehicle"), 3);
    EXPECT_EQ(prefs->getInt("texture"), 2);
    EXPECT_FALSE(shown("GaragePanel"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_TRUE(shown("ModePanel")) << "the garage's next panel is the mode panel here";
    EXPECT_TRUE(shown("Mode"));
    EXPECT_TRUE(garage().LoadingCheck) << "only the way back clears it";
}

TEST_F(Garage, YesWithTooLittleCashBuysNothing) {
    prefs->setInt("TotalEarning", 100);
    open(1);
    // The dialog is opened by hand, since with 100 against a price of 300 the next button would
    // show the cash dialog instead. This way the yes button's own check of the cash is tested.
    object("GaragePanel/UnlockDialog").setActive(true);
    garage().UnlockYesFun();
    EXPECT_EQ(prefs->getInt("TotalEarning"), 100);
    EXPECT_EQ(prefs->getInt("Vehicle2"), 0);
    EXPECT_FALSE(shown("GaragePanel/UnlockDialog"));
}

TEST_F(Garage, AVideoAsksTheAdServiceAndItsRewardPaysAHundred) {
    prefs->setInt("TotalEarning", 250);
    open();
    garage().showAd();
    EXPECT_EQ(RecordingAds::calls.back(), "ShowRewardedAd");
    EXPECT_EQ(prefs->getInt("TotalEarning"), 250) << "nothing before the reward";
    // RecordingAds only notes the call and pays nothing, so the reward is given by hand here: 250
    // + 100 = 350.
    garage().Givereward();
    EXPECT_EQ(prefs->getInt("TotalEarning"), 350);
    engine->frame(kFrame);
    EXPECT_EQ(text("GaragePanel/Cash").text, "350$");
}

TEST_F(Garage, BackShowsTheMainMenuAfterFourSeconds) {
    open();
    garage().BackButtonFun();
    // 3.9 seconds are 234 frames, just short of the 240 that make four seconds; the later 0.2
    // takes the count to 246.
    run(3.9);
    EXPECT_FALSE(shown("MainMenuPanel"));
    EXPECT_GT(bar(), 0);
    run(0.2);
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_TRUE(shown("Menu"));
    EXPECT_TRUE(shown("MainMenuCam"));
    EXPECT_FALSE(shown("VehicleCam"));
    EXPECT_FALSE(shown("GaragePanel"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_EQ(bar(), 0);
    EXPECT_FALSE(garage().LoadingCheck);
}

}  // namespace
}  // namespace game::test
