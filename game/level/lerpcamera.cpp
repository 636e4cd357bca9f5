/*
 * Sets the object's rotation anew each frame from two others and the elapsed time, keeping no
 * state.
 */
#include "game/level/lerpcamera.h"

#include <algorithm>

namespace game {

void lerpcamera::describe(ComponentTable<lerpcamera>& t) {
    t.field("from", &lerpcamera::from);
    t.field("to", &lerpcamera::to);
    t.field("speed", &lerpcamera::speed);
}

void lerpcamera::onUpdate() {
    // At speed 0.1, 5 s gives 0.5, and from 10 s on it stays at 1.
    float k = std::clamp(static_cast<float>(time().time) * speed, 0.0f, 1.0f);
    Quat a = from->rotation();
    Quat b = to->rotation();
    // Normalised linear interpolation, along the shorter arc.
    if (glm::dot(a, b) < 0) b = -b;
    transform().setRotation(glm::normalize(a * (1 - k) + b * k));
}

}  // namespace game
