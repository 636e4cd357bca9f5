/*
 * Registers a label's fields and its SetText operation, and draws the label through UiPainter at a
 * font size turned from reference into window pixels.
 */
#include "platform/ui/text.h"

#include "platform/ui/ui_painter.h"

namespace engine {

void Text::describe(ComponentTable<Text>& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
    t.field("raycastTarget", &Text::raycastTarget);
    t.operation("SetText", &Text::setText);
}

void Text::paint(UiPainter& p, const UiBox& box) const {
    if (fontSize <= 0) return;
    // Multiplied channel by channel, so a white tint leaves the colour unchanged.
    Color c{color.r * box.tint.r, color.g * box.tint.g, color.b * box.tint.b, color.a * box.tint.a};
    p.text(box.rect, text, fontSize * box.scale, c, alignment, wrap);
}

}  // namespace engine
