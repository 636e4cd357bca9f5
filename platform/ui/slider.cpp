/*
 * Keeps a value within its range, converts it to and from a fraction of 0 to 1, and paints the
 * bar, fill and handle from that fraction.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_painter.h"

namespace engine {

void Slider::describe(ComponentTable<Slider>& t) {
    t.field("value", &Slider::m_value);
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("interactable", &Slider::interactable);
    t.field("backgroundColor", &Slider::backgroundColor);
    t.field("fillColor", &Slider::fillColor);
    t.field("handleColor", &Slider::handleColor);
    t.operation("SetValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
    // The limits may be given in reverse, but std::clamp needs them in order.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    if (wholeNumbers) {
        v = std::nearbyint(v);
        lo = std::ceil(lo);
        hi = std::floor(hi);
        // No whole number fits: 0.2 to 0.8 gives lo = 1 and hi = 0, so the lower limit is rounded,
        // here to 0.
        if (lo > hi) return std::nearbyint(std::min(minValue, maxValue));
    }
    return std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a reversed range too: from 10 down to 0, a value of 7.5 gives 0.25.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::paint(UiPainter& p, const UiBox& box) const {
    const ScreenRect& r = box.rect;
    float rounding = std::min(r.height() * 0.5f, 8 * box.scale);
    p.fillRect(r, backgroundColor, rounding);
    float t = normalizedValue();
    if (t > 0) p.fillRect({r.x0, r.y0, r.x0 + r.width() * t, r.y1}, fillColor, rounding);
    if (handleColor.a > 0) {
        float x = r.x0 + r.width() * t;
        // The handle is a circle taller than the bar: a height of 20 gives a radius of 12.
        float half = r.height() * 0.6f;
        p.fillRect({x - half, r.centre().y - half, x + half, r.centre().y + half}, handleColor,
                   half);
    }
}

}  // namespace engine
