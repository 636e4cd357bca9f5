#pragma once

#include <string>

#include "platform/core/component_table.h"
#include "platform/ui/text_alignment.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A label in DejaVu Sans. Lines longer than the rectangle break at spaces when `wrap` is set;
// text that does not fit in height runs over the rectangle's edge rather than being cut.
class Text : public UiElement {
  public:
    std::string text;
    float fontSize = 24;  // reference pixels of line height; 0 or less draws nothing
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;
    bool raycastTarget = false;  // labels let pointers through to what is behind them

    static void describe(ComponentTable<Text>& t);

    void setText(std::string value) { text = std::move(value); }

    bool catchesPointer() const override { return raycastTarget; }
    void paint(UiPainter& p, const UiBox& box) const override;
};

}  // namespace engine
