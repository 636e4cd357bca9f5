#include <gtest/gtest.h>

#include "game_fixture.h"

namespace game::test {
namespace {

using MenusReward = GameFixture;

// The garage's video: a reward earned to the end pays 100 once, however often "Main Menu" has
// been loaded since the ad service started (each load lends the listeners anew and takes them
// back when it goes), and it offers the level list's unlock button. A video closed early pays
// nothing.
TEST_F(MenusReward, AnEarnedVideoPaysAHundredOnceAfterEveryLoadOfTheMenu) {
    const char* script =
        "wait-until-scene \"Main Menu\" 6\n"
        "load \"Main Menu\"\n"
        "wait 0.5\n"
        "click Canvas/MainMenuPanel/PlayButton\n"
        "wait-until-active Canvas/GaragePanel true 5\n"
        "wait 1\n"
        "click Canvas/GaragePanel/VideoButton\n"
        "wait 0.5\n"
        "ads-watch-to-end\n"
        "wait 0.5\n"
        "expect-pref TotalEarning 100\n"
        "expect-text Canvas/GaragePanel/CashPanel/Cash 100$\n"
        "wait 1\n"
        "click Canvas/GaragePanel/VideoButton\n"
        "wait 0.5\n"
        "ads-close\n"
        "wait 0.5\n"
        "expect-pref TotalEarning 100\n"
        // the earned one offered the level list's unlock button, which goes once used
        "click Canvas/GaragePanel/SelectButton\n"
        "wait-until-active Canvas/ModePanel true 2\n"
        "frames 1\n"
        "click Canvas/ModePanel/NightButton\n"
        "wait-until-active Canvas/LevelPanel true 3\n"
        "frames 1\n"
        "expect-pref UnlockedLevel 1\n"
        "expect-active Canvas/LevelPanel/UnlockLevelButton true\n"
        "click Canvas/LevelPanel/UnlockLevelButton\n"
        "frames 1\n"
        "expect-pref UnlockedLevel 2\n"
        "expect-active Canvas/LevelPanel/UnlockLevelButton false\n"
        "expect-active Canvas/LevelPanel/Carousel/Row/Level2/Lock false\n"
        "expect-pref Mode 1\n";
    Finished f = scenario(script, {"--strict", "--returning-player"});
    EXPECT_EQ(f.exitCode, 0) << f.err;
}

}  // namespace
}  // namespace game::test
