#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollView::describe(ComponentTable<ScrollView>& t) {
    t.field("content", &ScrollView::content);
    t.field("horizontal", &ScrollView::horizontal);
    t.field("vertical", &ScrollView::vertical);
    t.field("clamped", &ScrollView::clamped);
    t.field("inertia", &ScrollView::inertia);
    t.field("decelerationRate", &ScrollView::decelerationRate);
}

namespace {
// How far the content [c0, c1] may move along one axis of the view [v0, v1]: content larger
// than the view keeps covering it, smaller content stays at the view's start.
float clampShift(float c0, float c1, float v0, float v1, float shift) {
    float n0 = c0 + shift;
    float n1 = c1 + shift;
    if (c1 - c0 >= v1 - v0) {
        if (n0 > v0)
            shift -= n0 - v0;
        else if (n1 < v1)
            shift += v1 - n1;
    } else {
        shift = v0 - c0;
    }
    return shift;
}
}  // namespace

void ScrollView::scrollBy(Vec2 deltaPixels, float pixelsPerUnit, const ScreenRect& view) {
    RectTransform* c = content.get();
    if (!c || pixelsPerUnit == 0) return;
    Vec2 shift{horizontal ? deltaPixels.x : 0, vertical ? deltaPixels.y : 0};
    ScreenRect& r = c->m_screen;
    if (clamped) {
        if (horizontal) shift.x = clampShift(r.x0, r.x1, view.x0, view.x1, shift.x);
        if (vertical) shift.y = clampShift(r.y0, r.y1, view.y0, view.y1, shift.y);
    }
    c->position += shift / pixelsPerUnit;
    // Keep the rectangle in step until the next layout, so a second move in the same frame
    // clamps against where the content is now.
    r = {r.x0 + shift.x, r.y0 + shift.y, r.x1 + shift.x, r.y1 + shift.y};
    if (shift.x != (horizontal ? deltaPixels.x : 0)) m_velocity.x = 0;
    if (shift.y != (vertical ? deltaPixels.y : 0)) m_velocity.y = 0;
}

void ScrollView::dragged(Vec2 deltaPixels, float dt, float pixelsPerUnit, const ScreenRect& view) {
    if (dt > 0) {
        float k = std::min(1.0f, dt * 10);
        m_velocity += (deltaPixels / dt - m_velocity) * k;
    }
    scrollBy(deltaPixels, pixelsPerUnit, view);
}

void ScrollView::coast(float dt, float pixelsPerUnit, const ScreenRect& view) {
    if (!inertia) m_velocity = {0, 0};
    if (m_velocity == Vec2(0, 0) || dt <= 0) return;
    m_velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (glm::length(m_velocity) < 1) {
        m_velocity = {0, 0};
        return;
    }
    scrollBy(m_velocity * dt, pixelsPerUnit, view);
}

void ScrollView::onDisable() {
    m_velocity = {0, 0};
    m_dragging = false;
}

}  // namespace engine
