/*
 * Aims once at the target's starting position and then orbits that stored point, so later moves of
 * the target change nothing.
 */
#include "game/menus/widgets/rotatecamera.h"

namespace game {

void rotatecamera::describe(ComponentTable<rotatecamera>& t) {
    t.field("target", &rotatecamera::target);
    t.field("speedMod", &rotatecamera::speedMod);
}

void rotatecamera::onStart() {
    point = target->position();
    transform().lookAt(point);
}

void rotatecamera::onUpdate() {
    // With speedMod 2 this is 40 degrees a second, a circle in nine seconds.
    transform().rotateAround(point, kWorldUp, 20 * time().deltaTime * speedMod);
}

}  // namespace game
