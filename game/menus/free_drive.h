#pragma once

#include "platform/core/asset.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

using namespace engine;

// The main menu's free-drive button: loads "FreeMode" behind the loading panel with the
// vehicle last chosen in the garage.
class FreeDrive : public Component {
  public:
    AudioClip click;
    Ref<GameObject> Loading;
    Ref<Slider> LoadingBar;
    Ref<Text> LoadingValue;

    static void describe(ComponentTable<FreeDrive>& t);

    void FreeDriveButton();
};

}  // namespace game
