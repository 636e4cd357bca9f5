/*
 * Runs the level list: it reads the saved count of open levels, hides the lock icons up to it, and
 * either loads a picked level or opens the lock dialog. LoadLevel and selectlevel both save the
 * pick and end in nextButtonFunction, where the lock test decides between the dialog and the
 * loading routine. LoadingCheck lets onUpdate move the bar; it is set before a wait starts and
 * cleared at the end of the way back. unlockLevelNum is a copy of the saved count and must be read
 * again after that count changes.
 */
#include "game/menus/levelselection.h"

#include <charconv>

#include "game/ads/ad_calls.h"
#include "game/level/loading_bar.h"
#include "game/level/saved_progress.h"
#include "game/menus/menu_click.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

void Levelselection::describe(ComponentTable<Levelselection>& t) {
    t.field("click", &Levelselection::click);
    t.field("levelButton", &Levelselection::levelButton);
    t.field("loading", &Levelselection::loading);
    t.field("levelNum", &Levelselection::levelNum);
    t.field("unlockLevelNum", &Levelselection::unlockLevelNum);
    t.field("lockDialog", &Levelselection::lockDialog);
    t.field("levelSelectionPanel", &Levelselection::levelSelectionPanel);
    t.field("levelSelectionScript", &Levelselection::levelSelectionScript);
    t.field("VSPanel", &Levelselection::VSPanel);
    t.field("VSSScript", &Levelselection::VSSScript);
    t.field("LoadingValue", &Levelselection::LoadingValue);
    t.field("LoadingBar", &Levelselection::LoadingBar);
    t.field("LoadingCheck", &Levelselection::LoadingCheck);
    t.operation("LoadLevel", &Levelselection::LoadLevel);
    t.operation("selectlevel", &Levelselection::selectlevel);
    t.operation("nextButtonFunction", &Levelselection::nextButtonFunction);
    t.operation("OkButtonClick", &Levelselection::OkButtonClick);
    t.operation("BackButton", &Levelselection::BackButton);
    t.operation("unlocklevelbutton", &Levelselection::unlocklevelbutton);
}

void Levelselection::onEnable() {
    // Zero counts as a first opening: level 1 is opened and saved here, so the copy read below is
    // 1.
    if (prefs().getInt(saved::kUnlockedLevel) == 0) {
        prefs().setInt(saved::kUnlockedLevel, 1);
        prefs().setString(saved::kFirstUnlock, "1 0");
    }
    unlockLevelNum = prefs().getInt(saved::kUnlockedLevel);
    levelNum = 1;
    unlockLevels(unlockLevelNum);
}

// Only ever hides lock icons: a level once open stays open.
void Levelselection::unlockLevels(int num) {
    // The second bound keeps a saved count larger than the list from running past its end: with 12
    // levels open and 10 buttons, only elements 0 to 9 are visited.
    for (int i = 0; i < num && i < static_cast<int>(levelButton.size()); ++i)
        if (Transform* icon = levelButton[static_cast<std::size_t>(i)]->transform().child(0))
            icon->gameObject().setActive(false);
}

void Levelselection::playClickSound() { playClick(*this, click); }

void Levelselection::LoadLevel(std::string levelName) {
    playClickSound();
    int parsed = 0;
    const char* end = levelName.data() + levelName.size();
    auto [stop, error] = std::from_chars(levelName.data(), end, parsed);
    // Both tests are needed: from_chars stops at the first character that is no digit, so "12a"
    // gives 12 without an error but with stop short of end. Rejected text leaves levelNum and the
    // saved level as they were.
    if (error != std::errc{} || stop != end) return;
    levelNum = parsed;
    log().write(std::to_string(levelNum));
    // Saved also for a locked level; only the lock dialog follows then.
    prefs().setInt(saved::kLevel, levelNum);
    lockDialog->setActive(pickedIsLocked());
    nextButtonFunction();
}

void Levelselection::selectlevel() {
    prefs().setInt(saved::kLevel, levelNum);
    if (pickedIsLocked()) {
        log().write(std::to_string(levelNum));
        lockDialog->setActive(true);
    } else {
        lockDialog->setActive(false);
    }
    nextButtonFunction();
}

void Levelselection::nextButtonFunction() {
    playClickSound();
    // The level equal to the open count may still be played: with 4 open, level 4 loads and level
    // 5 brings up the dialog.
    if (pickedIsLocked()) {
        lockDialog->setActive(true);
        return;
    }
    loading->setActive(true);
    LoadingCheck = true;
    start(Wait());
}

Routine Levelselection::Wait() {
    return loadSceneWithBar(engine(), "GamePlay", LoadingBar, LoadingValue);
}

void Levelselection::OkButtonClick() {
    playClickSound();
    lockDialog->setActive(false);
}

void Levelselection::BackButton() {
    callAdService(*this, [](AdService& ads) { ads.ShowInterstitial(); });
    playClickSound();
    loading->setActive(true);
    LoadingCheck = true;
    start(WaitforBack());
}

// The bar keeps the value it crept to; the next opening of the loading panel goes on from it.
Routine Levelselection::WaitforBack() {
    co_await WaitSeconds{1};
    levelSelectionScript->setActive(false);
    levelSelectionPanel->setActive(false);
    VSPanel->setActive(true);
    VSSScript->setActive(true);
    loading->setActive(false);
    LoadingCheck = false;
}

void Levelselection::unlocklevelbutton() {
    playClickSound();
    prefs().setInt(saved::kUnlockedLevel, prefs().getInt(saved::kUnlockedLevel) + 1);
    prefs().setInt(saved::kUnlockLevelAdd, 1);
    // Read back after the save so that the lock test and the icons follow at once: going from 4 to
    // 5 makes level 5 playable without reopening the list.
    unlockLevelNum = prefs().getInt(saved::kUnlockedLevel);
    unlockLevels(unlockLevelNum);
}

void Levelselection::onUpdate() {
    if (LoadingCheck) pulseLoadingBar(*LoadingBar, *LoadingValue);
}

}  // namespace game
