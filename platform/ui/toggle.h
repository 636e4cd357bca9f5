#pragma once

#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace engine {

class GameObject;

// An on/off switch; a click (as for Button) flips it. When `graphic` is set, that object is
// shown while the toggle is on and hidden while it is off; without one the toggle draws a
// check box at the left of its rectangle.
class Toggle : public Selectable {
  public:
    bool isOn = false;
    std::vector<Binding> onValueChanged;  // called after every change of isOn
    Ref<GameObject> graphic;
    Color boxColor{1, 1, 1, 1};
    Color checkColor{0.1f, 0.1f, 0.1f, 1};

    static void describe(ComponentTable<Toggle>& t);

    // Changes the state; the bindings run only when it actually changes.
    void setIsOn(bool on);
    void flip() { setIsOn(!isOn); }

    void onEnable() override;
    void paint(UiPainter& p, const UiBox& box) const override;

  private:
    void showGraphic();
};

}  // namespace engine
