/*
 * Runs the garage: browsing the vehicles, buying them with saved cash, adding the ad reward, and
 * moving on to the level selection or back to the main menu. activeObjectIdx is the browsed
 * vehicle counted from 0, while the saved vehicle number and the ownership keys count from 1. Cash
 * and ownership live in the saved settings, and onUpdate reads them afresh each time to refresh
 * the label, the arrows and the lock. NextBtnFun relies on the isLocked found there: a locked
 * vehicle leads to a dialog, an owned one to the delayed change of panel.
 */
#include "game/menus/vehicle_selection.h"

#include "game/ads/ad_calls.h"
#include "game/level/loading_bar.h"
#include "game/level/saved_progress.h"
#include "game/menus/menu_click.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

void VehicleSelection::describe(ComponentTable<VehicleSelection>& t) {
    t.field("click", &VehicleSelection::click);
    t.field("SettingsClick", &VehicleSelection::SettingsClick);
    t.field("isLocked", &VehicleSelection::isLocked);
    t.field("totalEarningTxt", &VehicleSelection::totalEarningTxt);
    t.field("vehiclepricetxt", &VehicleSelection::vehiclepricetxt);
    t.field("lockedImage", &VehicleSelection::lockedImage);
    t.field("activeObjectIdx", &VehicleSelection::activeObjectIdx);
    t.field("rightButton", &VehicleSelection::rightButton);
    t.field("leftButton", &VehicleSelection::leftButton);
    t.field("vehicleList", &VehicleSelection::vehicleList);
    t.field("vehicles", &VehicleSelection::vehicles);
    t.field("vehicleprice", &VehicleSelection::vehicleprice);
    t.field("Vehicle2Price", &VehicleSelection::Vehicle2Price);
    t.field("Vehicle3Price", &VehicleSelection::Vehicle3Price);
    t.field("Vehicle4Price", &VehicleSelection::Vehicle4Price);
    t.field("Vehicle5Price", &VehicleSelection::Vehicle5Price);
    t.field("Vehicle6Price", &VehicleSelection::Vehicle6Price);
    t.field("unlockDialog", &VehicleSelection::unlockDialog);
    t.field("insuficientCash", &VehicleSelection::insuficientCash);
    t.field("vehcicleselectionPanel", &VehicleSelection::vehcicleselectionPanel);
    t.field("vehicleSelectionScript", &VehicleSelection::vehicleSelectionScript);
    t.field("mainMenuPanel", &VehicleSelection::mainMenuPanel);
    t.field("mainMenuScript", &VehicleSelection::mainMenuScript);
    t.field("LevelSelectionPanel", &VehicleSelection::LevelSelectionPanel);
    t.field("LevelSelectionScript", &VehicleSelection::LevelSelectionScript);
    t.field("loading", &VehicleSelection::loading);
    t.field("LoadingBar", &VehicleSelection::LoadingBar);
    t.field("LoadingValue", &VehicleSelection::LoadingValue);
    t.field("LoadingCheck", &VehicleSelection::LoadingCheck);
    t.field("buyBtn", &VehicleSelection::buyBtn);
    t.field("MainMenuCam", &VehicleSelection::MainMenuCam);
    t.field("VehicleCam", &VehicleSelection::VehicleCam);
    t.field("rewardsucceded", &VehicleSelection::rewardsucceded);
    t.field("rewardfailed", &VehicleSelection::rewardfailed);
    t.operation("LeftFun", &VehicleSelection::LeftFun);
    t.operation("RightFun", &VehicleSelection::RightFun);
    t.operation("NextBtnFun", &VehicleSelection::NextBtnFun);
    t.operation("UnlockYesFun", &VehicleSelection::UnlockYesFun);
    t.operation("UnlockNoBtn", &VehicleSelection::UnlockNoBtn);
    t.operation("CashOKBtnFun", &VehicleSelection::CashOKBtnFun);
    t.operation("showAd", &VehicleSelection::showAd);
    t.operation("Givereward", &VehicleSelection::Givereward);
    t.operation("BackButtonFun", &VehicleSelection::BackButtonFun);
}

int VehicleSelection::cash() const { return prefs().getInt(saved::kTotalEarning); }

// Buying uses these separate fields, while the label in showBrowsed takes its figure from the
// vehicleprice list, so a changed price has to be entered in both. The field names count from 1:
// index 1 gives Vehicle2Price and index 5 gives Vehicle6Price. Index 0, the vehicle given for
// nothing, falls to the default.
std::int32_t VehicleSelection::testedPrice(int index) const {
    switch (index) {
        case 1:
            return Vehicle2Price;
        case 2:
            return Vehicle3Price;
        case 3:
            return Vehicle4Price;
        case 4:
            return Vehicle5Price;
        case 5:
            return Vehicle6Price;
        default:
            return 0;
    }
}

bool VehicleSelection::owned(int index) const {
    // The keys count from 1, so index 2 asks for the key of vehicle 3. An entry of 0 means not
    // owned.
    return prefs().getInt(saved::vehicleOwnedKey(index + 1)) != 0;
}

void VehicleSelection::onCreate() {
    callAdService(*this, [](AdService& ads) { ads.CreateAndLoadRewardedAd(); });
}

void VehicleSelection::onEnable() {
    vehicleList.at(static_cast<std::size_t>(activeObjectIdx))->setActive(true);
    // Provisional: setLocks works the value out from the saved ownership at the next update.
    isLocked = false;
    // Marked at every opening, so the first vehicle is owned from the start and the player has one
    // to drive.
    prefs().setInt(saved::vehicleOwnedKey(1), 1);
    prefs().setInt(saved::kTexture, activeObjectIdx);
}

void VehicleSelection::onUpdate() {
    if (LoadingCheck) pulseLoadingBar(*LoadingBar, *LoadingValue);
    showCash();
    // The last index is one less than the count: six vehicles give a range of 0 to 5.
    setLeftRightButtons(activeObjectIdx, 0, vehicleCount() - 1);
    setLocks();
}

void VehicleSelection::showCash() { totalEarningTxt->setText(std::to_string(cash()) + "$"); }

// Hides the arrow that would lead past an end. For a range of 0 to 5, index 0 shows only the right
// arrow, index 5 only the left, and 1 to 4 show both.
void VehicleSelection::setLeftRightButtons(int number, int min, int max) {
    if (number != min && number != max) {
        leftButton->setActive(true);
        rightButton->setActive(true);
    }
    if (number == min) {
        leftButton->setActive(false);
        rightButton->setActive(true);
    }
    if (number == max) {
        rightButton->setActive(false);
        leftButton->setActive(true);
    }
}

// Starts from the unlocked state and overturns it when the browsed vehicle is not owned. As this
// runs on each update, a purchase removes the lock and the buy button without any call from
// unlockFunction.
void VehicleSelection::setLocks() {
    buyBtn->setActive(false);
    lockedImage->setActive(false);
    isLocked = false;
    if (!owned(activeObjectIdx)) {
        buyBtn->setActive(true);
        lockedImage->setActive(true);
        isLocked = true;
    }
}

// Hides every entry of both lists, so the caller need not know which vehicle was on show before.
void VehicleSelection::hideAllVehicles() {
    for (auto& v : vehicleList) v->setActive(false);
    for (auto& v : vehicles) v->setActive(false);
}

// The two lists run in parallel: the same index must stand for the same vehicle in each.
void VehicleSelection::showVehicle(int index) {
    vehicleList.at(static_cast<std::size_t>(index))->setActive(true);
    vehicles.at(static_cast<std::size_t>(index))->setActive(true);
}

void VehicleSelection::showBrowsed() {
    hideAllVehicles();
    showVehicle(activeObjectIdx);
    vehiclepricetxt->setText(
        std::to_string(vehicleprice.at(static_cast<std::size_t>(activeObjectIdx))) + "$");
}

void VehicleSelection::LeftFun() {
    SettingsClickSound();
    // Wraps round at the low end: with six vehicles, going left from 0 gives -1, which becomes 5.
    if (--activeObjectIdx < 0) activeObjectIdx = vehicleCount() - 1;
    showBrowsed();
}

void VehicleSelection::RightFun() {
    log().write(std::to_string(activeObjectIdx));
    SettingsClickSound();
    // Wraps round at the high end: with six vehicles, going right from 5 gives 6, which becomes 0.
    if (++activeObjectIdx >= vehicleCount()) activeObjectIdx = 0;
    showBrowsed();
}

void VehicleSelection::NextBtnFun() {
    playClickSound();
    if (isLocked) {
        showDialogs();
        return;
    }
    // Only the vehicleList object is hidden here; onEnable shows it again when the garage is next
    // opened.
    vehicleList.at(static_cast<std::size_t>(activeObjectIdx))->setActive(false);
    loading->setActive(true);
    LoadingCheck = true;
    start(waitforNext11());
}

Routine VehicleSelection::waitforNext11() {
    co_await WaitSeconds{1};
    loading->setActive(false);
    // The vehicle is saved counted from 1 and the texture from 0: index 2 stores vehicle 3 and
    // texture 2. Nothing is saved by browsing alone; the choice is stored once the wait is over.
    prefs().setInt(saved::kVehicle, activeObjectIdx + 1);
    prefs().setInt(saved::kTexture, activeObjectIdx);
    vehicleSelectionScript->setActive(false);
    LevelSelectionScript->setActive(true);
    vehcicleselectionPanel->setActive(false);
    LevelSelectionPanel->setActive(true);
}

// Buying needs strictly more cash than the price; cash equal to it is "not enough".
void VehicleSelection::showDialogs() {
    int index = activeObjectIdx;
    if (index >= 1 && index <= 5 && cash() > testedPrice(index) && !owned(index))
        unlockDialog->setActive(true);
    else
        insuficientCash->setActive(true);
}

// Checks the index and the cash itself instead of relying on the dialog having done so, and
// returns with nothing saved when either fails. With 700 in cash and a price of 500, it leaves 200
// and marks the vehicle as owned.
void VehicleSelection::unlockFunction() {
    int index = activeObjectIdx;
    if (index < 1 || index > 5) return;
    int price = testedPrice(index);
    if (cash() < price) return;
    prefs().setInt(saved::kTotalEarning, cash() - price);
    // The key is one above the index, matching the lookup in owned.
    prefs().setInt(saved::vehicleOwnedKey(index + 1), 1);
}

void VehicleSelection::UnlockYesFun() {
    playClickSound();
    unlockFunction();
    // Shows the reduced total at once instead of at the next update.
    showCash();
    unlockDialog->setActive(false);
}

void VehicleSelection::UnlockNoBtn() {
    playClickSound();
    unlockDialog->setActive(false);
}

void VehicleSelection::CashOKBtnFun() {
    playClickSound();
    insuficientCash->setActive(false);
}

// Only asks for the ad. The cash is added by Givereward, which is a separate operation, so
// pressing the button earns nothing by itself.
void VehicleSelection::showAd() {
    playClickSound();
    callAdService(*this, [](AdService& ads) { ads.ShowRewardedAd(); });
}

void VehicleSelection::Givereward() {
    // Adds to the saved total and touches no label: a total of 250 becomes 350, and onUpdate shows
    // it.
    prefs().setInt(saved::kTotalEarning, prefs().getInt(saved::kTotalEarning) + 100);
}

void VehicleSelection::BackButtonFun() {
    playClickSound();
    loading->setActive(true);
    LoadingCheck = true;
    start(waitforback());
}

// Undoes the main menu's change to the garage: the cameras are swapped back and the menu's panel
// and script object are shown again. Unlike waitforNext11 it also empties the bar and clears the
// flag, so the bar rests until the next loading panel.
Routine VehicleSelection::waitforback() {
    co_await WaitSeconds{4};
    VehicleCam->setActive(false);
    MainMenuCam->setActive(true);
    vehcicleselectionPanel->setActive(false);
    mainMenuScript->setActive(true);
    vehicleSelectionScript->setActive(false);
    // The level selection's script object is switched off as well, whatever state it was in, so it
    // is not active behind the main menu.
    LevelSelectionScript->setActive(false);
    mainMenuPanel->setActive(true);
    loading->setActive(false);
    LoadingBar->setValue(0);
    LoadingCheck = false;
}

void VehicleSelection::playClickSound() { playClick(*this, click); }
// The arrows have a clip of their own, apart from the one the other buttons share.
void VehicleSelection::SettingsClickSound() { playClick(*this, SettingsClick); }

}  // namespace game
