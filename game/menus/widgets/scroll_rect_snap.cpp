#include "game/menus/widgets/scroll_rect_snap.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {

// World units of the menu canvas (100 reference pixels each). The bounds are lopsided about
// the marker, and d = 1.5 itself belongs to no inner ring.
constexpr float kInnerLow = -0.5f;
constexpr float kInnerHigh = 1.5f;
constexpr float kMiddleLow = -2.5f;
constexpr float kMiddleHigh = 2.5f;
constexpr float kMiddleShrink = 0.5f;
constexpr Vec2 kOuterTarget{-1, -1};
constexpr float kOuterRate = 15;  // per second

Vec2 lerpClamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void ScrollRectSnap::describe(ComponentTable<ScrollRectSnap>& t) {
    t.field("btn", &ScrollRectSnap::btn);
    t.field("center", &ScrollRectSnap::center);
    t.field("width", &ScrollRectSnap::width);
    t.field("Height", &ScrollRectSnap::Height);
    t.field("speed", &ScrollRectSnap::speed);
}

void ScrollRectSnap::onStart() { distance.assign(btn.size(), 0.0f); }

Vec2 ScrollRectSnap::nextScale(float d, Vec2 current, float dt) {
    oldSize = current;
    userSize = {width, Height};
    if (d >= kInnerLow && d < kInnerHigh) return lerpClamped(oldSize, {width, Height}, speed * dt);
    if ((d > kMiddleLow && d < kInnerLow) || (d > kInnerHigh && d < kMiddleHigh)) {
        userSize = {width - kMiddleShrink, Height - kMiddleShrink};
        return lerpClamped(oldSize, userSize, speed * dt);
    }
    // From the full size, not the current one: the outer scale is set outright every step.
    return lerpClamped({width, Height}, kOuterTarget, kOuterRate * dt);
}

void ScrollRectSnap::onPhysicsStep() {
    const float centreX = center->transform().position().x;
    const float dt = time().deltaTime;
    for (std::size_t i = 0; i < btn.size(); ++i) {
        Transform& button = btn[i]->transform();
        float d = centreX - button.position().x;
        if (i < distance.size()) distance[i] = d;
        Vec2 scale = nextScale(d, {button.localScale().x, button.localScale().y}, dt);
        button.setLocalScale({scale.x, scale.y, 0});
    }
}

}  // namespace game
