/*
 * Moves a barrier arm up and down by computing its height afresh each frame from the elapsed time,
 * so no movement error builds up. onStart records the placed position as the closed one before
 * lifting the arm, and both callbacks add openingAt() times the lift to it.
 */
#include "game/traffic/crossing_gate.h"

#include <algorithm>
#include <cmath>

namespace game {

void CrossingGate::describe(ComponentTable<CrossingGate>& t) {
    t.field("arm", &CrossingGate::arm);
    t.field("closedSeconds", &CrossingGate::closedSeconds);
    t.field("openSeconds", &CrossingGate::openSeconds);
    t.field("swingSeconds", &CrossingGate::swingSeconds);
    t.field("liftHeight", &CrossingGate::liftHeight);
    t.field("phaseSeconds", &CrossingGate::phaseSeconds);
}

void CrossingGate::onStart() {
    m_closed = arm->localPosition();
    m_elapsed = phaseSeconds;
    arm->setLocalPosition(m_closed + Vec3(0, liftHeight * openingAt(m_elapsed), 0));
}

float CrossingGate::openingAt(double seconds) const {
    // Closed, rising, open, falling; negative or zero spans count as none.
    const double closed = std::max(0.0f, closedSeconds), open = std::max(0.0f, openSeconds);
    const double swing = std::max(0.0f, swingSeconds);
    const double cycle = closed + swing + open + swing;
    // A zero cycle would make fmod return NaN; the arm stays down instead.
    if (cycle <= 0) return 0;
    double t = std::fmod(std::max(seconds, 0.0), cycle);
    if (t < closed) return 0;
    t -= closed;
    if (t < swing) return static_cast<float>(t / swing);
    t -= swing;
    if (t < open) return 1;
    t -= open;
    return static_cast<float>(1 - t / swing);
}

void CrossingGate::onUpdate() {
    m_elapsed += time().deltaTime;
    Vec3 at = m_closed + Vec3(0, liftHeight * openingAt(m_elapsed), 0);
    // Untouched while it rests, so the physics does not see a moved body every frame.
    if (at != arm->localPosition()) arm->setLocalPosition(at);
}

}  // namespace game
