#pragma once

#include <cstddef>
#include <optional>

#include "game/level/line_tracker.h"
#include "game/level/route_plan.h"
#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace game {

using namespace engine;

// The rule of the "WRONG WAY" banner: the car's heading has been more than `limit` degrees off
// the track's direction for `hold` seconds on end. Coming back within the limit clears it at
// once, and the count starts again.
class WrongWayWatch {
  public:
    float limit = 120;  // degrees
    float hold = 1;     // seconds of game time

    // One frame: how far off the heading is (degrees, 0 to 180) and the frame's duration.
    // True while the banner should show.
    bool update(float offDegrees, float seconds);
    void reset() { m_off = 0; }

  private:
    float m_off = 0;  // seconds spent over the limit, on end
};

// Shows `banner` while the driven car heads the wrong way along the level's driving line, by
// the watch's rule; only while the player drives (not in the countdown, a pause or after the
// outcome).
class WrongWay : public Component {
  public:
    Ref<GameObject> banner;
    WrongWayWatch watch;

    static void describe(ComponentTable<WrongWay>& t);

    void onStart() override;
    void onUpdate() override;

  private:
    void show(bool shown);

    std::optional<RoutePlan> m_line;  // the level's driving line, made ready once
    LineTracker m_tracker;
};

}  // namespace game
