#pragma once

#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The level list: which levels are open ("UnlockedLevel"), the lock dialog for the others, the
// load of "GamePlay" behind the loading panel for an open one ("Level" saved first), the way
// back to the garage and the button that opens one more level.
class Levelselection : public Component {
  public:
    AudioClip click;
    // Element i is level i + 1; each button's first child is its lock icon.
    std::vector<Ref<Button>> levelButton;
    Ref<GameObject> loading;
    std::int32_t levelNum = 1;        // the level last picked
    std::int32_t unlockLevelNum = 0;  // copy of "UnlockedLevel"
    Ref<GameObject> lockDialog;
    Ref<GameObject> levelSelectionPanel;
    Ref<GameObject> levelSelectionScript;
    Ref<GameObject> VSPanel;
    Ref<GameObject> VSSScript;
    Ref<Text> LoadingValue;
    Ref<Slider> LoadingBar;
    bool LoadingCheck = false;

    static void describe(ComponentTable<Levelselection>& t);

    void LoadLevel(std::string levelName);
    void selectlevel();
    void nextButtonFunction();
    void OkButtonClick();
    void BackButton();
    void unlocklevelbutton();

    void onEnable() override;
    void onUpdate() override;

  private:
    bool pickedIsLocked() const { return unlockLevelNum < levelNum; }
    void unlockLevels(int num);
    void playClickSound();
    Routine Wait();
    Routine WaitforBack();
};

}  // namespace game
