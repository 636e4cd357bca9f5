#pragma once

#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The garage: browse the six vehicles, see the cash and the shown vehicle's price and lock, buy
// with cash, earn cash with a rewarded video, and confirm the shown vehicle ("Vehicle") before
// the level choice. Ownership and cash live in saved progress.
class VehicleSelection : public Component {
  public:
    AudioClip click;
    AudioClip SettingsClick;  // the arrows' click
    bool isLocked = false;    // the shown vehicle; recomputed every frame
    Ref<Text> totalEarningTxt;
    Ref<Text> vehiclepricetxt;
    Ref<GameObject> lockedImage;
    std::int32_t activeObjectIdx = 0;  // the shown vehicle, 0 to 5; kept while the scene lives
    Ref<GameObject> rightButton;
    Ref<GameObject> leftButton;
    std::vector<Ref<GameObject>> vehicleList;  // the display models, in garage order
    std::vector<Ref<GameObject>> vehicles;     // a parallel set, shown and hidden with them
    std::vector<std::int32_t> vehicleprice;    // the prices shown
    // The prices tested and charged; the content gives them the shown prices' values.
    std::int32_t Vehicle2Price = 0;
    std::int32_t Vehicle3Price = 0;
    std::int32_t Vehicle4Price = 0;
    std::int32_t Vehicle5Price = 0;
    std::int32_t Vehicle6Price = 0;
    Ref<GameObject> unlockDialog;
    Ref<GameObject> insuficientCash;
    Ref<GameObject> vehcicleselectionPanel;
    Ref<GameObject> vehicleSelectionScript;
    Ref<GameObject> mainMenuPanel;
    Ref<GameObject> mainMenuScript;
    Ref<GameObject> LevelSelectionPanel;
    Ref<GameObject> LevelSelectionScript;
    Ref<GameObject> loading;
    Ref<Slider> LoadingBar;
    Ref<Text> LoadingValue;
    bool LoadingCheck = false;
    Ref<GameObject> buyBtn;
    Ref<GameObject> MainMenuCam;
    Ref<GameObject> VehicleCam;
    // Declared for the content's own messages after a video; no code shows them.
    Ref<GameObject> rewardsucceded;
    Ref<GameObject> rewardfailed;

    static void describe(ComponentTable<VehicleSelection>& t);

    void LeftFun();
    void RightFun();
    void NextBtnFun();
    void UnlockYesFun();
    void UnlockNoBtn();
    void CashOKBtnFun();
    void showAd();
    void Givereward();
    void BackButtonFun();

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

  private:
    int vehicleCount() const { return static_cast<int>(vehicleList.size()); }
    int cash() const;
    // The price tested and charged for the vehicle at `index` (1 to 5); none for vehicle 1.
    std::int32_t testedPrice(int index) const;
    bool owned(int index) const;

    void setLeftRightButtons(int number, int min, int max);
    void setLocks();
    void showDialogs();
    void unlockFunction();
    void hideAllVehicles();
    void showVehicle(int index);
    void showBrowsed();
    void showCash();
    void playClickSound();
    void SettingsClickSound();
    Routine waitforNext11();
    Routine waitforback();
};

}  // namespace game
