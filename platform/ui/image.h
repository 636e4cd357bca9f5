#pragma once

#include "platform/core/component_table.h"
#include "platform/ui/icon.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A coloured panel filling its rectangle (or its outline), or, with `icon` set, that icon in the
// colour, fitted into the rectangle. By default it stops pointers, so a dialog's backdrop keeps
// presses away from the buttons behind it.
class Image : public UiElement {
  public:
    Color color{1, 1, 1, 1};
    Icon icon = Icon::None;
    float cornerRadius = 0;  // reference pixels
    // More than 0: only the rim is drawn, this many reference pixels wide (a large touch zone
    // that should not shade every pixel it covers).
    float outline = 0;
    bool raycastTarget = true;

    static void describe(ComponentTable<Image>& t);

    bool catchesPointer() const override { return raycastTarget; }
    void paint(UiPainter& p, const UiBox& box) const override;
};

}  // namespace engine
