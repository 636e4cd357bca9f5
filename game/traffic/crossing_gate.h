#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// A barrier arm across a traffic lane that closes and opens on a fixed cycle of game time: the
// arm (tagged "Hardle" in the content) stops the waypoint vehicles while it is down, and they
// move on when it lifts. It rises and falls over `swingSeconds` at each end of the cycle.
class CrossingGate : public Component {
  public:
    static void describe(ComponentTable<CrossingGate>& t);

    Ref<Transform> arm;       // moved up and down in its parent's space
    float closedSeconds = 6;  // down, of each cycle
    float openSeconds = 8;    // up, of each cycle
    float swingSeconds = 1;   // to go from one to the other
    float liftHeight = 3;     // units the arm rises from where the content puts it
    float phaseSeconds = 0;   // where in the cycle the gate starts

    void onStart() override;
    void onUpdate() override;

    // How far up the arm is after `seconds` of the cycle: 0 down, 1 up.
    float openingAt(double seconds) const;

  private:
    Vec3 m_closed{0, 0, 0};  // the arm's local position as placed
    double m_elapsed = 0;    // seconds of game time since start
};

}  // namespace game
