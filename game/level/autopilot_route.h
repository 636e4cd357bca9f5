#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/math.h"

namespace game {

// One point of a level's driving line: where to drive, and how fast to arrive there.
struct RoutePoint {
    engine::Vec3 position{0, 0, 0};  // world, on the deck
    float speed = 0;                 // m/s wanted at this point
    bool airborne = false;           // over a gap: the car flies here and cannot steer

    static void describe(engine::RecordTable<RoutePoint>& t) {
        t.field("position", &RoutePoint::position);
        t.field("speed", &RoutePoint::speed);
        t.field("airborne", &RoutePoint::airborne);
    }
};

// The driving line of one level, stored with the level's content (the level generator writes
// it from the track description): the autopilot follows it from the spawn through the
// checkpoints to past the end point. No behaviour of its own.
class AutopilotRoute : public engine::Component {
  public:
    std::vector<RoutePoint> points;  // in driving order, a few metres apart

    static void describe(engine::ComponentTable<AutopilotRoute>& t) {
        t.field("points", &AutopilotRoute::points);
    }
};

}  // namespace game
