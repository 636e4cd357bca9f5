/*
 * Tests the step between the garage and the level list: a choice of mode, and the way back. Each
 * test switches the panel and its component on by hand, runs one frame, calls a button's method
 * directly and then checks the scene shortly before and shortly after the delay ends.
 */
#include <gtest/gtest.h>

#include "tests/game/menus/menu_scene_fixture.h"

namespace game::test {
namespace {

using ModePanel = MenuSceneFixture;

TEST_F(ModePanel, AChoiceIsSavedAtOnceAndTheLevelListFollowsAfterTwoSeconds) {
    struct Case {
        const char* name;
        void (ModeSelection::*press)();
        int mode;
    };
    const Case cases[] = {
        {"night", &ModeSelection::NightMode, 1},
        {"day", &ModeSelection::DayMode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opposite value is stored first, so the check after the press can pass only if the
        // press itself wrote the mode.
        prefs->setInt("Mode", 1 - c.mode);
        loadMenu();
        object("ModePanel").setActive(true);
        object("Mode").setActive(true);
        engine->frame(kFrame);
        (mode().*c.press)();
        EXPECT_EQ(prefs->getInt("Mode"), c.mode) << "before the level list shows";
        EXPECT_TRUE(shown("Loading"));
        // 114 frames stop short of the two seconds, which are 120 frames; the 12 frames below then
        // carry the count to 126.
        run(1.9);
        EXPECT_TRUE(shown("ModePanel"));
        run(0.2);
        EXPECT_FALSE(shown("ModePanel"));
        EXPECT_FALSE(shown("Mode"));
        EXPECT_TRUE(shown("LevelPanel"));
        EXPECT_TRUE(shown("Levels"));
        EXPECT_FALSE(shown("Loading"));
        EXPECT_TRUE(mode().LoadingCheck) << "the flag stays set on the way forward";
        EXPECT_EQ(sound->started().size(), 0u) << "no click on this panel";
    }
}

TEST_F(ModePanel, BackReturnsToTheGarageWithTheBarReset) {
    loadMenu();
    object("ModePanel").setActive(true);
    object("Mode").setActive(true);
    engine->frame(kFrame);
    mode().BackFun();
    run(1.9);
    EXPECT_FALSE(shown("GaragePanel"));
    run(0.2);
    EXPECT_TRUE(shown("GaragePanel"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_FALSE(shown("ModePanel"));
    EXPECT_FALSE(mode().LoadingCheck);
    EXPECT_EQ(bar(), 0);
}

}  // namespace
}  // namespace game::test
