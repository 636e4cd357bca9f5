// The whole campaign without a pointer: what the campaign test does by clicks, done by the
// keyboard alone and by a game controller alone, each press landing on the focus it expects.

#include <gtest/gtest.h>

#include <string>

#include "campaign_end.h"
#include "game_fixture.h"

namespace game::test {

namespace {

// The scenario lines of one device's presses.
struct Presses {
    const char* name;
    std::string press, left, right, up, down;
};

const Presses kDevices[] = {
    {"keyboard", "key-tap Return\n", "key-tap Left\n", "key-tap Right\n", "key-tap Up\n",
     "key-tap Down\n"},
    {"controller", "pad-tap a\n", "pad-tap left\n", "pad-tap right\n", "pad-tap up\n",
     "pad-tap down\n"},
};

const std::string kComplete = "Canvas/GameOverPanel/LevelComplete";

// A panel shown by a routine is laid out the frame after.
std::string onceShown(const std::string& panel, double within) {
    return "wait-until-active " + panel + " true " + std::to_string(within) + "\nframes 1\n";
}

std::string focusOn(const std::string& widget) { return "expect-focus " + widget + "\n"; }

class Walk {
  public:
    explicit Walk(const Presses& p) : m_p(p) {}

    // A press, and the frame that sees it.
    std::string tap(const std::string& line) const { return line + "frames 1\n"; }

    // The interstitial a button asked for, closed by pressing its close button once that
    // shows (after the ad's two seconds).
    std::string closeAd() const {
        return "wait 0.3\nexpect-overlay Advertisement true\nwait 2.2\n" + tap(m_p.press) +
               "expect-overlay Advertisement false\n";
    }

    // From the main menu through the garage (vehicle 2 bought on the way when asked), the mode
    // panel and the level list to `level`.
    std::string menuToLevel(int level, bool adOnPlay, bool buySecond) const {
        std::string s = onceShown("Canvas/MainMenuPanel", 4) +
                        focusOn("Canvas/MainMenuPanel/PlayButton") + m_p.press;
        if (adOnPlay) s += closeAd();
        s += onceShown("Canvas/GaragePanel", 8) + focusOn("Canvas/GaragePanel/SelectButton");
        if (buySecond) {
            s += tap(m_p.up) + focusOn("Canvas/GaragePanel/RightButton") + m_p.press +
                 "frames 2\nexpect-text Canvas/GaragePanel/PricePanel/Price 1250$\n" +
                 tap(m_p.down) + tap(m_p.left) + focusOn("Canvas/GaragePanel/BuyButton") +
                 m_p.press + onceShown("Canvas/UnlockDialog", 1) +
                 focusOn("Canvas/UnlockDialog/Box/YesButton") + m_p.press +
                 "frames 2\nexpect-pref Vehicle2 1\n" + focusOn("Canvas/GaragePanel/SelectButton");
        }
        s += m_p.press + onceShown("Canvas/ModePanel", 3) + focusOn("Canvas/ModePanel/DayButton") +
             m_p.press + onceShown("Canvas/LevelPanel", 4) +
             focusOn("Canvas/LevelPanel/Carousel/Row/Level1");
        for (int i = 1; i < level; ++i) s += tap(m_p.right);
        s += focusOn("Canvas/LevelPanel/Carousel/Row/Level" + std::to_string(level)) + m_p.press +
             "wait-until-scene GamePlay 10\n";
        return s;
    }

    // The drive to the finish and the result screen, whose earning is printed for the sum.
    static std::string driveToResult() {
        return onceShown(kComplete, 240) + "frames 1\nprint " + kComplete +
               "/EarningRow/Earning Text.text\n";
    }

    // Level 1, Next to level 2, to the menu for vehicle 2 and level 3 with it, then Next
    // through to level 10, answering "later" to each rating question of the result screen.
    std::string campaign() const {
        std::string s = "frames 1\nexpect-overlay \"Terms of Service\" true\n" + m_p.press +
                        "wait-until-scene \"Main Menu\" 6\nautopilot on\n";
        s += menuToLevel(1, false, false) + driveToResult();
        for (int level = 2; level <= 10; ++level) {
            if (level == 3) {
                // Next, restart, menu: two to the left.
                s += focusOn(kComplete + "/Next") + tap(m_p.left) + tap(m_p.left) +
                     focusOn(kComplete + "/MenuButton") + m_p.press + closeAd() +
                     "wait-until-scene \"Main Menu\" 10\n" + menuToLevel(3, true, true) +
                     "expect-pref Vehicle 2\n" + driveToResult();
                continue;
            }
            // After every third level the result screen asks for a rating, over its buttons.
            if ((level - 1) % 3 == 0)
                s += "expect-active Canvas/GameOverPanel/RateUs true\n" +
                     focusOn("Canvas/GameOverPanel/RateUs/Box/LaterButton") + tap(m_p.press) +
                     "expect-active Canvas/GameOverPanel/RateUs false\n" + "expect-pref Level " +
                     std::to_string(level - 1) + "\n" + "frames 1\n";
            s += focusOn(kComplete + "/Next") + m_p.press + closeAd() + "wait-until-active " +
                 kComplete + " false 10\n" + "expect-pref Level " + std::to_string(level) + "\n" +
                 driveToResult();
        }
        return s + "expect-pref UnlockedLevel 11\nexpect-pref Vehicle 2\nexpect-active " +
               kComplete + "/Next false\n";
    }

  private:
    const Presses& m_p;
};

using KeyboardCampaign = GameFixture;

TEST_F(KeyboardCampaign, ANewPlayerFinishesTheTenLevelsAndBuysTheSecondCarWithoutAPointer) {
    for (const Presses& device : kDevices) {
        SCOPED_TRACE(device.name);
        std::filesystem::remove_all(dataDir());
        Finished f = scenario(Walk(device).campaign(), {"--dump-prefs", "--ads", "fill"});
        ASSERT_EQ(f.exitCode, 0) << f.err.substr(f.err.size() > 4000 ? f.err.size() - 4000 : 0);
        expectCampaignEnd(f, dataDir());
    }
}

}  // namespace
}  // namespace game::test
