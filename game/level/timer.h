#pragma once

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// A seconds counter that survives restarts: it counts the saved "RemaningTime" down by one
// per second of game time, saving after each step, and raises `triger` when it runs out.
class Timer : public Component {
  public:
    float trigerTimer = 600;  // the count after running out
    bool triger = false;
    float remaningTime = 10;  // seconds; replaced by the saved count at start

    static void describe(ComponentTable<Timer>& t);

    void showCounter();
    void onStart() override;
    void onUpdate() override;

  private:
    float nextUsage = 0;  // game time since start after which the next step may happen
    float delay = 1;      // seconds between steps
};

}  // namespace game
