#include "platform/ui/image.h"

#include "platform/ui/ui_painter.h"

namespace engine {

void Image::describe(ComponentTable<Image>& t) {
    t.field("color", &Image::color);
    t.field("icon", &Image::icon);
    t.field("cornerRadius", &Image::cornerRadius);
    t.field("raycastTarget", &Image::raycastTarget);
}

void Image::paint(UiPainter& p, const UiBox& box) const {
    Color c{color.r * box.tint.r, color.g * box.tint.g, color.b * box.tint.b, color.a * box.tint.a};
    if (icon != Icon::None) {
        p.icon(icon, box.rect, c);
    } else {
        p.fillRect(box.rect, c, cornerRadius * box.scale);
    }
}

}  // namespace engine
