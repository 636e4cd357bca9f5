#pragma once

#include <string>

#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The main menu panel of the "Main Menu" scene: play (to the garage), the rate-us dialog on its
// schedule, the exit dialog (also held up by the back key), the services' views and the three
// outside links. Its object is shown together with the panel.
class MainMenu : public Component {
  public:
    // False when the process starts; the first Play sets it, so only that one shows no
    // interstitial. Not saved.
    static bool isfirsttimeplay;

    Ref<GameObject> Loading;
    Ref<GameObject> VehicleSelction;
    Ref<GameObject> MainMenupanel;
    Ref<GameObject> vehicleselectionscript;
    Ref<GameObject> mainmenuscript;
    AudioClip click;
    Ref<Slider> LoadingBar;
    Ref<Text> LoadingValue;
    bool LoadingCheck = false;
    Ref<GameObject> exitdialoge;
    Ref<GameObject> RateUsDialog;
    Ref<GameObject> MainMenuCam;
    Ref<GameObject> VehicleCam;

    // Deployment settings: the game's store page, the maker's listing, the maker's social page.
    // Taken from the game's deployment settings when it has them, else as the scene sets them.
    std::string rateUsUrl;
    std::string moreAppsUrl;
    std::string socialPageUrl;

    static void describe(ComponentTable<MainMenu>& t);

    void Play();
    void ShowRateDialog();
    void RateUsButton();
    void RateUsLink();
    void MoreAppsButton();
    void FaceBookButton();
    void ShowAchievement();
    void ShowLeaderBoard();
    void Exit();
    void ExitDialogYesButton();
    void ExitDialogNoButton();
    // The privacy button: the ad service's consent dialog for personalised ads.
    void PrivacyButton();

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

  private:
    void playClickSound();
    void openLink(const std::string& url);
    Routine Wait();
};

}  // namespace game
