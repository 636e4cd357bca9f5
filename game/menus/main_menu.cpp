/*
 * Handles the main menu's buttons and dialogs and the move to the garage. The links are taken from
 * the deployment settings at creation, the rate dialog is decided each time the object is enabled,
 * and onUpdate watches the Escape key and moves the loading bar while LoadingCheck is set. Play
 * sets that flag and starts Wait, which swaps cameras, panels and script objects after four
 * seconds and clears it again. The App service is looked up at each use, and without it the step
 * is skipped.
 */
#include "game/menus/main_menu.h"

#include "game/ads/ad_calls.h"
#include "game/ads/deployment_settings.h"
#include "game/ads/game_service_calls.h"
#include "game/level/loading_bar.h"
#include "game/level/saved_progress.h"
#include "game/menus/menu_click.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

bool MainMenu::isfirsttimeplay = false;

void MainMenu::describe(ComponentTable<MainMenu>& t) {
    t.field("Loading", &MainMenu::Loading);
    t.field("VehicleSelction", &MainMenu::VehicleSelction);
    t.field("MainMenupanel", &MainMenu::MainMenupanel);
    t.field("vehicleselectionscript", &MainMenu::vehicleselectionscript);
    t.field("mainmenuscript", &MainMenu::mainmenuscript);
    t.field("click", &MainMenu::click);
    t.field("LoadingBar", &MainMenu::LoadingBar);
    t.field("LoadingValue", &MainMenu::LoadingValue);
    t.field("LoadingCheck", &MainMenu::LoadingCheck);
    t.field("exitdialoge", &MainMenu::exitdialoge);
    t.field("RateUsDialog", &MainMenu::RateUsDialog);
    t.field("MainMenuCam", &MainMenu::MainMenuCam);
    t.field("VehicleCam", &MainMenu::VehicleCam);
    t.field("rateUsUrl", &MainMenu::rateUsUrl);
    t.field("moreAppsUrl", &MainMenu::moreAppsUrl);
    t.field("socialPageUrl", &MainMenu::socialPageUrl);
    t.operation("Play", &MainMenu::Play);
    t.operation("ShowRateDialog", &MainMenu::ShowRateDialog);
    t.operation("RateUsButton", &MainMenu::RateUsButton);
    t.operation("RateUsLink", &MainMenu::RateUsLink);
    t.operation("MoreAppsButton", &MainMenu::MoreAppsButton);
    t.operation("FaceBookButton", &MainMenu::FaceBookButton);
    t.operation("ShowAchievement", &MainMenu::ShowAchievement);
    t.operation("ShowLeaderBoard", &MainMenu::ShowLeaderBoard);
    t.operation("Exit", &MainMenu::Exit);
    t.operation("ExitDialogYesButton", &MainMenu::ExitDialogYesButton);
    t.operation("ExitDialogNoButton", &MainMenu::ExitDialogNoButton);
    t.operation("PrivacyButton", &MainMenu::PrivacyButton);
}

void MainMenu::onCreate() {
    if (auto* app = engine().service<App>()) app->setSleepTimeout(SleepTimeout::NeverSleep);
    if (const auto* deployment = engine().service<DeploymentSettings>()) {
        rateUsUrl = deployment->links.storePage;
        moreAppsUrl = deployment->links.moreApps;
        socialPageUrl = deployment->links.socialPage;
    }
}

void MainMenu::onEnable() {
    int shown = prefs().getInt(saved::kShowRateDialog, saved::kShowRateDialogDefault);
    int rated = prefs().getInt(saved::kAlreadyRated);
    // The dialog is due on every third opening until the player has rated: a count of 0, 3 or 6
    // shows it, while 1, 2, 4 or 5 leaves it as it is.
    if (rated == 1)
        RateUsDialog->setActive(false);
    else if (rated == 0 && shown % 3 == 0)
        ShowRateDialog();
    // Raised after the test, so an opening is judged by the old count: a stored 3 shows the dialog
    // and leaves 4. The count goes on even once the game is rated.
    prefs().setInt(saved::kShowRateDialog, shown + 1);
}

void MainMenu::onStart() {
    callAdService(*this, [](AdService& ads) { ads.RequestBannerTopRight(); });
}

void MainMenu::onUpdate() {
    const Input* input = engine().service<Input>();
    // The key is tested as held, so the dialog is set active again on each update while the key
    // stays down.
    if (input && input->keyHeld("Escape")) exitdialoge->setActive(true);
    if (LoadingCheck) pulseLoadingBar(*LoadingBar, *LoadingValue);
}

void MainMenu::playClickSound() { playClick(*this, click); }

void MainMenu::openLink(const std::string& url) {
    if (auto* app = engine().service<App>()) app->openURL(url);
}

void MainMenu::Play() {
    // This test has to come before the assignment below; the other way round, the first Play would
    // ask for an interstitial too.
    if (isfirsttimeplay) callAdService(*this, [](AdService& ads) { ads.ShowInterstitial(); });
    isfirsttimeplay = true;
    playClickSound();
    Loading->setActive(true);
    LoadingCheck = true;
    start(Wait());
}

Routine MainMenu::Wait() {
    // The loading panel covers these four seconds. All that follows runs in one go with no further
    // wait, so the garage appears and the menu goes in the same step.
    co_await WaitSeconds{4};
    MainMenuCam->setActive(false);
    VehicleCam->setActive(true);
    VehicleSelction->setActive(true);
    vehicleselectionscript->setActive(true);
    mainmenuscript->setActive(false);
    MainMenupanel->setActive(false);
    Loading->setActive(false);
    LoadingCheck = false;
    // Emptied after the flag is cleared, so the bar starts from 0 at the next Play.
    LoadingBar->setValue(0);
}

void MainMenu::ShowRateDialog() { RateUsDialog->setActive(true); }

void MainMenu::RateUsButton() {
    // The mark records the press, not a rating actually given. It makes onEnable hide the dialog
    // from then on.
    prefs().setInt(saved::kAlreadyRated, 1);
    playClickSound();
    openLink(rateUsUrl);
    RateUsDialog->setActive(false);
}

// Does the same as RateUsButton but leaves the rate dialog as it is, so it also suits a link
// outside that dialog.
void MainMenu::RateUsLink() {
    prefs().setInt(saved::kAlreadyRated, 1);
    playClickSound();
    openLink(rateUsUrl);
}

void MainMenu::MoreAppsButton() {
    playClickSound();
    openLink(moreAppsUrl);
}

void MainMenu::FaceBookButton() {
    playClickSound();
    openLink(socialPageUrl);
}

void MainMenu::ShowAchievement() {
    log().write("Achievements");
    // The ids are part of the callback's signature; opening the view needs none of them.
    callGameServices(
        *this, [](engine::GameServices& s, const GameServiceIds&) { s.showAchievementsView(); });
}

void MainMenu::ShowLeaderBoard() {
    callGameServices(
        *this, [](engine::GameServices& s, const GameServiceIds&) { s.showLeaderboardView(); });
}

void MainMenu::Exit() { exitdialoge->setActive(true); }

void MainMenu::ExitDialogYesButton() {
    playClickSound();
    if (auto* app = engine().service<App>()) app->quit();
}

void MainMenu::ExitDialogNoButton() {
    playClickSound();
    exitdialoge->setActive(false);
}

void MainMenu::PrivacyButton() {
    playClickSound();
    callAdService(*this, [](AdService& ads) { ads.ShowPrivacyDialog(); });
}

}  // namespace game
