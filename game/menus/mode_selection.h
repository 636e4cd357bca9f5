#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The mode panel: day or night saved as "Mode", then the level list after two seconds; back to
// the garage, also after two seconds. Its object is shown and hidden with the panel.
class ModeSelection : public Component {
  public:
    Ref<GameObject> VehicleSelectionScript;
    Ref<GameObject> VehicleSelectionPanel;
    Ref<GameObject> LevelselectionScript;
    Ref<GameObject> LevelSelectionPanel;
    Ref<GameObject> ModeSelectionScript;
    Ref<GameObject> ModeSelectionPanel;
    Ref<GameObject> Loading;
    Ref<Slider> LoadingBar;
    Ref<Text> LoadingValue;
    bool LoadingCheck = false;

    static void describe(ComponentTable<ModeSelection>& t);

    void DayMode();
    void NightMode();
    void BackFun();

    void onUpdate() override;

  private:
    void showLoading();
    Routine WaitForLevel();
    Routine WaitForBack();
};

}  // namespace game
