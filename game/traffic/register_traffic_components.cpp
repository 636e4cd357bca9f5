/*
 * Registers the traffic components with the given registry, under strings equal to their class
 * names, which a class rename leaves unchanged.
 */
#include "game/traffic/register_traffic_components.h"

#include "game/traffic/crossing_gate.h"
#include "game/traffic/traffic_engines.h"
#include "game/traffic/way_points_driver.h"

namespace game {

void registerTrafficComponents(engine::ComponentRegistry& registry) {
    registry.add<CrossingGate>("CrossingGate");
    registry.add<TrafficEngines>("TrafficEngines");
    registry.add<WayPointsDriver>("WayPointsDriver");
}

}  // namespace game
