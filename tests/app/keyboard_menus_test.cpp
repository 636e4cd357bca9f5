#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"

namespace game::test {
namespace {

struct KeyboardMenus : GameFixture {
    // A returning player's run of `script`, started in level 1 with the first car.
    Finished inLevelOne(const std::string& script) const {
        return scenario(script, {"--returning-player", "--level", "1", "--vehicle", "1"});
    }
};

std::string tail(const std::string& s) { return s.substr(s.size() > 4000 ? s.size() - 4000 : 0); }

// A key pressed on a panel that a routine has just shown, which is laid out the frame after.
std::string onceShown(const std::string& panel, double within) {
    return "wait-until-active " + panel + " true " + std::to_string(within) + "\nframes 1\n";
}

const char* const kComplete = "Canvas/GameOverPanel/LevelComplete";

// The interstitial a result button asks for, closed by Enter on its close button once that
// shows (after the ad's two seconds).
const char* const kCloseInterstitial =
    "wait 0.3\nexpect-overlay Advertisement true\nwait 2.2\nkey-tap Return\nframes 1\n"
    "expect-overlay Advertisement false\n";

// A new player with nothing but the keyboard: the terms, the main menu, the garage (the second
// car browsed to and bought, then selected), the mode panel (left with Escape and entered
// again), the level list (a locked level refused and its dialog closed with Escape), level 1
// with the autopilot, Next to level 2, and the menu button back to the main menu.
TEST_F(KeyboardMenus, ANewPlayerWalksTheCampaignByKeysAlone) {
    std::string s =
        "frames 1\n"
        "expect-overlay \"Terms of Service\" true\n"
        "key-tap Return\n"
        "wait-until-scene \"Main Menu\" 6\n"
        "expect-pref GDPRShown 1\n"
        // Cash for the second car, as two finished levels would bring.
        "pref-int TotalEarning 2000\n"
        "frames 2\n"
        "expect-focus Canvas/MainMenuPanel/PlayButton\n"
        "key-tap Return\n" +
        onceShown("Canvas/GaragePanel", 8) +
        "expect-focus Canvas/GaragePanel/SelectButton\n"
        "key-tap Up\nframes 1\n"
        "expect-focus Canvas/GaragePanel/RightButton\n"
        "key-tap Return\nframes 2\n"
        "expect-active Canvas/GaragePanel/BuyButton true\n"
        "key-tap Down\nframes 1\n"
        "key-tap Left\nframes 1\n"
        "expect-focus Canvas/GaragePanel/BuyButton\n"
        "key-tap Return\n" +
        onceShown("Canvas/UnlockDialog", 1) +
        "expect-focus Canvas/UnlockDialog/Box/YesButton\n"
        "key-tap Return\nframes 2\n"
        "expect-pref Vehicle2 1\n"
        "expect-pref TotalEarning 750\n"
        "expect-focus Canvas/GaragePanel/SelectButton\n"
        "key-tap Return\n" +
        onceShown("Canvas/ModePanel", 3) +
        "expect-focus Canvas/ModePanel/DayButton\n"
        // Escape is the panel's back button: to the garage, and in again.
        "key-tap Escape\n" +
        onceShown("Canvas/GaragePanel", 4) + "key-tap Return\n" + onceShown("Canvas/ModePanel", 3) +
        "key-tap Right\nframes 1\n"
        "expect-focus Canvas/ModePanel/NightButton\n"
        "key-tap Left\nframes 1\n"
        "key-tap Return\n" +
        onceShown("Canvas/LevelPanel", 4) +
        "expect-pref Mode 0\n"
        "expect-focus Canvas/LevelPanel/Carousel/Row/Level1\n"
        "key-tap Right\nframes 1\n"
        "expect-focus Canvas/LevelPanel/Carousel/Row/Level2\n"
        "key-tap Return\n" +
        onceShown("Canvas/LevelPanel/LockDialog", 1) +
        "expect-focus Canvas/LevelPanel/LockDialog/Box/OkButton\n"
        "key-tap Escape\nframes 2\n"
        "expect-active Canvas/LevelPanel/LockDialog false\n"
        "expect-active Canvas/LevelPanel true\n"
        "expect-focus Canvas/LevelPanel/Carousel/Row/Level1\n"
        "key-tap Return\n"
        "wait-until-scene GamePlay 10\n"
        "expect-pref Vehicle 2\n"
        "autopilot on\n" +
        onceShown(kComplete, 240) + "frames 1\nexpect-focus " + kComplete +
        "/Next\n"
        "key-tap Return\n" +
        kCloseInterstitial + "wait-until-active " + kComplete + " false 10\n" +
        "expect-pref Level 2\n" + onceShown(kComplete, 240) +
        "frames 1\n"
        // Next, restart, menu: two to the left.
        "key-tap Left\nframes 1\nkey-tap Left\nframes 1\n"
        "expect-focus " +
        kComplete +
        "/MenuButton\n"
        "key-tap Return\n" +
        kCloseInterstitial +
        "wait-until-scene \"Main Menu\" 10\n"
        "expect-pref UnlockedLevel 3\n";
    Finished f = scenario(s, {"--ads", "fill"});
    ASSERT_EQ(f.exitCode, 0) << tail(f.err);
}

// A controller alone: A presses, the d-pad moves, B goes back (closing the top dialog first),
// and on the main menu B opens the exit dialog as the back key does.
TEST_F(KeyboardMenus, AControllerWorksTheMenusWithTheDPadAAndB) {
    std::string s =
        "frames 2\n"
        "pad-tap a\n" +
        onceShown("Canvas/GaragePanel", 8) +
        "pad-tap left\nframes 1\n"
        "expect-focus Canvas/GaragePanel/VideoButton\n"
        "pad-tap right\nframes 1\n"
        "expect-focus Canvas/GaragePanel/SelectButton\n"
        "pad-tap b\n" +
        onceShown("Canvas/MainMenuPanel", 6) +
        "expect-focus Canvas/MainMenuPanel/PlayButton\n"
        "pad-tap b\nframes 1\n"
        "expect-active Canvas/ExitDialog true\n"
        "expect-focus Canvas/ExitDialog/Box/NoButton\n"
        "pad-tap a\nframes 1\n"
        "expect-active Canvas/ExitDialog false\n"
        "expect-focus Canvas/MainMenuPanel/PlayButton\n";
    Finished f = scenario(s, {"--returning-player", "--scene", "Main Menu"});
    ASSERT_EQ(f.exitCode, 0) << tail(f.err);
}

// Escape on the main menu opens the exit dialog, and the next Escape closes it: the menu that
// reopens the dialog while the back key is held must not undo the close of the same press.
TEST_F(KeyboardMenus, TheNextEscapeClosesTheExitDialog) {
    std::string s =
        "frames 2\n"
        "key-tap Escape\nframes 1\n"
        "expect-active Canvas/ExitDialog true\n"
        "key-tap Escape\nframes 2\n"
        "expect-active Canvas/ExitDialog false\n"
        "expect-focus Canvas/MainMenuPanel/PlayButton\n"
        "key-tap Escape\nframes 1\n"
        "expect-active Canvas/ExitDialog true\n";
    Finished f = scenario(s, {"--returning-player", "--scene", "Main Menu"});
    ASSERT_EQ(f.exitCode, 0) << tail(f.err);
}

// The settings panel by keys: from the main menu's settings button, the sound slider moved
// and heard, a choice stepped, the reset asked and refused with Escape (which closes only the
// question), then taken, which clears the progress and keeps the settings.
TEST_F(KeyboardMenus, TheSettingsPanelSavesEachChangeAndResetsOnlyAfterConfirming) {
    std::string s =
        "pref-int TotalEarning 900\n"
        "pref-int UnlockedLevel 4\n"
        "frames 2\n"
        "click Canvas/MainMenuPanel/SettingsButton\n"
        "frames 2\n"
        "expect-active Canvas/SettingsPanel true\n"
        "expect-focus Canvas/SettingsPanel/Box/SoundRow/Slider\n"
        "expect-text Canvas/SettingsPanel/Box/FrameCapButton/Label FRAME CAP: 60 FPS\n"
        "key-tap Left\nframes 1\nkey-tap Left\nframes 1\n"
        // Heard at once, saved a quarter of a second later.
        "wait 0.3\n"
        "expect-pref SettingsSound 0.8\n"
        "key-tap Down\nframes 1\n"
        "expect-focus Canvas/SettingsPanel/Box/MusicRow/Slider\n"
        "key-tap Down\nframes 1\n"
        "expect-focus Canvas/SettingsPanel/Box/FrameCapButton\n"
        "key-tap Return\nframes 1\n"
        "expect-pref SettingsFrameCap 0\n"
        "expect-text Canvas/SettingsPanel/Box/FrameCapButton/Label FRAME CAP: UNLIMITED\n"
        "click Canvas/SettingsPanel/Box/ResetButton\nframes 2\n"
        "expect-focus Canvas/SettingsPanel/ResetDialog/Box/NoButton\n"
        "key-tap Escape\nframes 1\n"
        "expect-active Canvas/SettingsPanel/ResetDialog false\n"
        "expect-active Canvas/SettingsPanel true\n"
        "expect-pref TotalEarning 900\n"
        "click Canvas/SettingsPanel/Box/ResetButton\nframes 2\n"
        "key-tap Left\nframes 1\n"
        "key-tap Return\nframes 2\n"
        "expect-scene \"Main Menu\"\n"
        "expect-log Saved progress reset\n"
        "expect-pref TotalEarning 0\n"
        "expect-pref UnlockedLevel 0\n"
        "expect-pref ShowRateDialog 2\n"
        "expect-pref GDPRShown 1\n"
        "expect-pref SettingsSound 0.8\n"
        "expect-pref SettingsFrameCap 0\n";
    Finished f = scenario(s, {"--returning-player", "--scene", "Main Menu"});
    ASSERT_EQ(f.exitCode, 0) << tail(f.err);
}

// The settings over the pause panel, by keys: a change takes effect in the drive, and Escape
// closes the settings first while the pause panel stays up; the next Escape resumes.
TEST_F(KeyboardMenus, EscapeClosesTheSettingsOverThePausePanelBeforeItResumes) {
    std::string s =
        "wait-until-scene GamePlay 5\nwait 5\n"
        "key-tap Escape\nframes 1\n"
        "expect-focus Canvas/PauseMenu/Panel/ResumeButton\n"
        "key-tap Down\nkey-tap Down\nkey-tap Down\n"
        "expect-focus Canvas/PauseMenu/Panel/SettingsButton\n"
        "key-tap Return\nframes 1\n"
        "expect-focus Canvas/SettingsPanel/Box/SoundRow/Slider\n"
        // Down the sliders to the choices, left to the graphics, down to the controls.
        "key-tap Down\nkey-tap Down\nkey-tap Left\nkey-tap Down\n"
        "expect-focus Canvas/SettingsPanel/Box/ControlsButton\n"
        "key-tap Return\n"
        "expect-pref SettingsControls 1\n"
        "key-tap Escape\nframes 1\n"
        "expect-active Canvas/SettingsPanel false\n"
        "expect-active Canvas/PauseMenu true\n"
        "key-tap Escape\nframes 1\n"
        "expect-active Canvas/PauseMenu false\n"
        "expect-active Canvas/Controls/SplitPad true\n"
        "expect-active Canvas/Controls/ButtonsPad false\n";
    Finished f = inLevelOne(s);
    ASSERT_EQ(f.exitCode, 0) << tail(f.err);
}

// R, or a controller's Y, starts the level again at once: no loading bar, the clock back at
// the level's budget, and not paused when pressed on the pause panel. The pause panel's
// restart button keeps its loading bar.
TEST_F(KeyboardMenus, RRestartsTheLevelAtOnceWithoutTheLoadingBar) {
    struct Case {
        const char* name;
        const char* before;  // lines before the press
        const char* press;
    };
    const Case cases[] = {
        // While driving.
        {"driving", "", "key-tap R\n"},
        // From the pause panel: the new drive runs.
        {"paused", "key-tap Escape\nframes 1\nexpect-active Canvas/PauseMenu true\n",
         "key-tap R\n"},
        // A controller's Y.
        {"controller", "", "pad-tap y\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = std::string("wait-until-scene GamePlay 5\nwait 6\n") + c.before +
                        "clear-log\n" + c.press +
                        "expect-active Canvas/Loading false\n"
                        "expect-log Instant restart of GamePlay\n"
                        "frames 1\n"
                        "expect-active Canvas/Loading false\n"
                        "expect-active Canvas/PauseMenu false\n"
                        "frames 2\n"
                        // Level 1 gives 47 seconds.
                        "expect-field @HudCameraScript HudCameraScript.mytime 46.95 0.1\n"
                        "wait 1\n"
                        "expect-field @HudCameraScript HudCameraScript.mytime 45.95 0.1\n";
        Finished f = inLevelOne(s);
        ASSERT_EQ(f.exitCode, 0) << tail(f.err);
    }
    // The design's restart button: the loading bar first, the new scene after it.
    std::string s =
        "wait-until-scene GamePlay 5\nwait 5\n"
        "key-tap Escape\nframes 2\n"
        "click Canvas/PauseMenu/Panel/RestartButton\nframes 2\n"
        "expect-active Canvas/Loading true\n";
    Finished f = inLevelOne(s);
    ASSERT_EQ(f.exitCode, 0) << tail(f.err);
}

}  // namespace
}  // namespace game::test
