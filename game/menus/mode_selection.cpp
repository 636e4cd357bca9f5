/*
 * Saves the choice of day or night and moves on to the level list, or goes back to the garage,
 * behind a loading panel. DayMode and NightMode differ only in the saved value and share
 * WaitForLevel, while BackFun starts WaitForBack. Both routines begin with showLoading, whose flag
 * lets onUpdate move the bar, and after the wait they hide this panel and its script object and
 * show the pair they lead to.
 */
#include "game/menus/mode_selection.h"

#include "game/level/loading_bar.h"
#include "game/level/saved_progress.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

void ModeSelection::describe(ComponentTable<ModeSelection>& t) {
    t.field("VehicleSelectionScript", &ModeSelection::VehicleSelectionScript);
    t.field("VehicleSelectionPanel", &ModeSelection::VehicleSelectionPanel);
    t.field("LevelselectionScript", &ModeSelection::LevelselectionScript);
    t.field("LevelSelectionPanel", &ModeSelection::LevelSelectionPanel);
    t.field("ModeSelectionScript", &ModeSelection::ModeSelectionScript);
    t.field("ModeSelectionPanel", &ModeSelection::ModeSelectionPanel);
    t.field("Loading", &ModeSelection::Loading);
    t.field("LoadingBar", &ModeSelection::LoadingBar);
    t.field("LoadingValue", &ModeSelection::LoadingValue);
    t.field("LoadingCheck", &ModeSelection::LoadingCheck);
    t.operation("DayMode", &ModeSelection::DayMode);
    t.operation("NightMode", &ModeSelection::NightMode);
    t.operation("BackFun", &ModeSelection::BackFun);
}

void ModeSelection::DayMode() {
    // Day is 0 and night is 1, stored before the wait so that the mode is in place when the level
    // list appears.
    prefs().setInt(saved::kMode, 0);
    start(WaitForLevel());
}

void ModeSelection::NightMode() {
    prefs().setInt(saved::kMode, 1);
    start(WaitForLevel());
}

void ModeSelection::BackFun() { start(WaitForBack()); }

void ModeSelection::showLoading() {
    Loading->setActive(true);
    LoadingCheck = true;
}

// The progress flag stays set and the bar creeps on behind the level list; only the way back
// clears it.
Routine ModeSelection::WaitForLevel() {
    showLoading();
    co_await WaitSeconds{2};
    Loading->setActive(false);
    LoadingBar->setValue(0);
    ModeSelectionPanel->setActive(false);
    ModeSelectionScript->setActive(false);
    LevelSelectionPanel->setActive(true);
    LevelselectionScript->setActive(true);
}

Routine ModeSelection::WaitForBack() {
    showLoading();
    co_await WaitSeconds{2};
    Loading->setActive(false);
    // With the flag cleared, no later update moves the bar off the 0 set below until showLoading
    // runs again.
    LoadingCheck = false;
    LoadingBar->setValue(0);
    ModeSelectionPanel->setActive(false);
    ModeSelectionScript->setActive(false);
    VehicleSelectionPanel->setActive(true);
    VehicleSelectionScript->setActive(true);
}

void ModeSelection::onUpdate() {
    if (LoadingCheck) pulseLoadingBar(*LoadingBar, *LoadingValue);
}

}  // namespace game
