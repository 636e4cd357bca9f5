/*
 * Keeps a toggle's state, its graphic and its bindings in step. setIsOn stores the state, then
 * shows or hides the graphic, then runs the bindings, so a binding already finds both changed.
 */
#include "platform/ui/toggle.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_painter.h"

namespace engine {

void Toggle::describe(ComponentTable<Toggle>& t) {
    describeSelectable(t);
    t.field("isOn", &Toggle::isOn);
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.field("graphic", &Toggle::graphic);
    t.field("boxColor", &Toggle::boxColor);
    t.field("checkColor", &Toggle::checkColor);
    t.operation("Flip", &Toggle::flip);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    showGraphic();
    callBindings(engine(), *this, "onValueChanged", onValueChanged);
}

// isOn may have been filled in as a plain field, so the graphic is matched to it here without
// running bindings.
void Toggle::onEnable() { showGraphic(); }

void Toggle::showGraphic() {
    if (GameObject* g = graphic.get(); g && g->activeSelf() != isOn) g->setActive(isOn);
}

void Toggle::paint(UiPainter& p, const UiBox& box) const {
    if (graphic) return;
    float side = std::min(box.rect.width(), box.rect.height());
    // Centred vertically: a 30 by 50 rectangle gives side 30, starting 10 below the top.
    ScreenRect square{box.rect.x0, box.rect.y0 + (box.rect.height() - side) * 0.5f,
                      box.rect.x0 + side, box.rect.y0 + (box.rect.height() + side) * 0.5f};
    Color c{boxColor.r * box.tint.r, boxColor.g * box.tint.g, boxColor.b * box.tint.b,
            boxColor.a * box.tint.a};
    p.fillRect(square, c, side * 0.15f);
    if (isOn) p.icon(Icon::Check, square, checkColor);
}

}  // namespace engine
