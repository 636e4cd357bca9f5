#include <gtest/gtest.h>

#include <string>

#include "campaign_end.h"
#include "game_fixture.h"

namespace game::test {
namespace {

using Campaign = GameFixture;

// What a player sees and presses, as scenario lines. Panels shown by a routine are laid out at
// the start of the next frame, hence the frame after each wait.
std::string showThenClick(const std::string& panel, double within, const std::string& button) {
    return "wait-until-active " + panel + " true " + std::to_string(within) + "\nframes 1\nclick " +
           button + "\n";
}

const char* const kComplete = "Canvas/GameOverPanel/LevelComplete";

// From the main menu through the garage (the shown car, or vehicle 2 bought on the way), the
// mode panel and the level list to `level`.
std::string menuToLevel(int level, bool buySecond) {
    std::string s = showThenClick("Canvas/MainMenuPanel", 2, "Canvas/MainMenuPanel/PlayButton");
    s += "wait-until-active Canvas/GaragePanel true 8\nframes 1\n";
    if (buySecond) {
        s += "click Canvas/GaragePanel/RightButton\nframes 2\n"
             "expect-text Canvas/GaragePanel/PricePanel/Price 1250$\n"
             "click Canvas/GaragePanel/BuyButton\n" +
             showThenClick("Canvas/UnlockDialog", 1, "Canvas/UnlockDialog/Box/YesButton") +
             "frames 1\nexpect-pref Vehicle2 1\nexpect-active Canvas/GaragePanel/BuyButton false\n";
    }
    s += "click Canvas/GaragePanel/SelectButton\n";
    s += showThenClick("Canvas/ModePanel", 3, "Canvas/ModePanel/DayButton");
    s += showThenClick("Canvas/LevelPanel", 4,
                       "Canvas/LevelPanel/Carousel/Row/Level" + std::to_string(level));
    s += "wait-until-scene GamePlay 10\n";
    return s;
}

// The drive to the finish and the result screen, whose earning is printed for the sum.
std::string driveToResult() {
    return std::string("wait-until-active ") + kComplete + " true 240\nframes 2\n" + "print " +
           kComplete + "/EarningRow/Earning Text.text\n";
}

// A new player, only by pressing what is on the screen, with the autopilot driving: the terms,
// the splash, level 1 through the garage, the mode panel and the level list, Next up to level
// 2, back to the garage to buy vehicle 2 as soon as the cash allows (buying needs more than the
// price: level 1 with its achievement leaves a little under 1250, level 2 brings it over), then
// level 3 with it and Next through to level 10.
TEST_F(Campaign, ANewPlayerFinishesTheTenLevelsAndBuysTheSecondCar) {
    std::string s =
        "frames 1\n"
        "expect-overlay \"Terms of Service\" true\n"
        "press-dialog Accept\n"
        "wait-until-scene \"Main Menu\" 6\n"
        "autopilot on\n";
    s += menuToLevel(1, false) + driveToResult();
    for (int level = 2; level <= 10; ++level) {
        if (level == 3) {
            // To the menu, and in again. The menu button and this Play each show an
            // interstitial, which the player closes.
            s += "click " + std::string(kComplete) + "/MenuButton\nwait 0.3\nads-close\n" +
                 "wait-until-scene \"Main Menu\" 10\n";
            std::string toLevel = menuToLevel(3, true);
            const std::string play = "click Canvas/MainMenuPanel/PlayButton\n";
            toLevel.replace(toLevel.find(play), play.size(), play + "wait 0.3\nads-close\n");
            s += toLevel + "expect-pref Vehicle 2\n" + driveToResult();
            continue;
        }
        // After every third level the result screen asks for a rating first.
        if ((level - 1) % 3 == 0)
            s += "click Canvas/GameOverPanel/RateUs/Box/LaterButton\nframes 1\n";
        s += "click " + std::string(kComplete) + "/Next\nwait 0.3\nads-close\n";
        s += "wait-until-active " + std::string(kComplete) + " false 10\n" + driveToResult();
    }
    s += "expect-pref UnlockedLevel 11\n"
         "expect-pref Level 10\n"
         "expect-pref Vehicle 2\n"
         "expect-active " +
         std::string(kComplete) + "/Next false\n";

    // Every ad load is filled at once, so each interstitial the flow asks for is there to close.
    Finished f = scenario(s, {"--dump-prefs", "--ads", "fill"});
    ASSERT_EQ(f.exitCode, 0) << f.err.substr(f.err.size() > 4000 ? f.err.size() - 4000 : 0);

    expectCampaignEnd(f, dataDir());
}

}  // namespace
}  // namespace game::test
