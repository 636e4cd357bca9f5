/*
 * Draws an image as exactly one of three things, tried in this order: its icon, its rim, or a
 * filled rectangle.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/ui_painter.h"

namespace engine {

void Image::describe(ComponentTable<Image>& t) {
    t.field("color", &Image::color);
    t.field("icon", &Image::icon);
    t.field("cornerRadius", &Image::cornerRadius);
    t.field("outline", &Image::outline);
    t.field("raycastTarget", &Image::raycastTarget);
}

void Image::paint(UiPainter& p, const UiBox& box) const {
    // The tint multiplies each channel, alpha included, so a tint alpha of 0.5 halves the image's
    // own opacity.
    Color c{color.r * box.tint.r, color.g * box.tint.g, color.b * box.tint.b, color.a * box.tint.a};
    if (icon != Icon::None) {
        p.icon(icon, box.rect, c);
    } else if (outline > 0) {
        // The stroke runs along the middle of its width; inset so it stays inside the box.
        float w = outline * box.scale;
        // With outline 4, corner radius 12 and scale 2, the stroke is 8 wide, inset by 4, with
        // radius 20.
        ScreenRect inner{box.rect.x0 + w / 2, box.rect.y0 + w / 2, box.rect.x1 - w / 2,
                         box.rect.y1 - w / 2};
        p.strokeRect(inner, c, w, std::max(0.0f, cornerRadius * box.scale - w / 2));
    } else {
        p.fillRect(box.rect, c, cornerRadius * box.scale);
    }
}

}  // namespace engine
