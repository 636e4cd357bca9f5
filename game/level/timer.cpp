/*
 * Counts a saved number down in steps, writing it back to the prefs after each one. A count at or
 * below zero raises triger and is refilled from trigerTimer, and no step is taken while triger is
 * set.
 */
#include "game/level/timer.h"

#include "game/level/number_format.h"
#include "game/level/saved_progress.h"
#include "platform/store/prefs.h"

namespace game {

void Timer::describe(ComponentTable<Timer>& t) {
    t.field("trigerTimer", &Timer::trigerTimer);
    t.field("triger", &Timer::triger);
    t.field("remaningTime", &Timer::remaningTime);
    t.operation("showCounter", &Timer::showCounter);
}

void Timer::showCounter() { log().write("Current Timer = " + generalNumber(nextUsage)); }

void Timer::onStart() {
    delay = 1;
    trigerTimer = 600;
    triger = false;
    remaningTime = prefs().getFloat(saved::kRemaningTime);
}

void Timer::onUpdate() {
    if (remaningTime <= 0) {
        triger = true;
        remaningTime = trigerTimer;
    }
    float now = static_cast<float>(time().time);
    if (!(now > nextUsage) || triger) return;
    // Set from now, not from the last due time, so a long frame costs one step rather than
    // several.
    nextUsage = now + delay;
    remaningTime -= 1;
    prefs().setFloat(saved::kRemaningTime, remaningTime);
}

}  // namespace game
