/*
 * Ties level component classes to text names in the registry the caller passes in. The class is
 * the template argument and the name a separate string, so the compiler never compares the two.
 */
#include "game/level/register_level_components.h"

#include "game/level/autopilot.h"
#include "game/level/autopilot_route.h"
#include "game/level/drive_gauges.h"
#include "game/level/final_game_over.h"
#include "game/level/free_mode_game_manager.h"
#include "game/level/ghost_car.h"
#include "game/level/hud_camera_script.h"
#include "game/level/instant_restart.h"
#include "game/level/lerpcamera.h"
#include "game/level/night_lights.h"
#include "game/level/smooth_follow.h"
#include "game/level/smooth_follow_vehicles.h"
#include "game/level/timer.h"
#include "game/level/wrong_way.h"

namespace game {

// Adding a component takes its include above and one line here. The strings match the class
// spellings exactly, lower-case lerpcamera too, and renaming a class does not change its string.
void registerLevelComponents(engine::ComponentRegistry& registry) {
    registry.add<HudCameraScript>("HudCameraScript");
    registry.add<FinalGameOver>("FinalGameOver");
    registry.add<FreeModeGameManager>("FreeModeGameManager");
    registry.add<Autopilot>("Autopilot");
    registry.add<AutopilotRoute>("AutopilotRoute");
    registry.add<SmoothFollow>("SmoothFollow");
    registry.add<SmoothFollowVehicles>("SmoothFollowVehicles");
    registry.add<lerpcamera>("lerpcamera");
    registry.add<Timer>("Timer");
    registry.add<InstantRestart>("InstantRestart");
    registry.add<GhostCar>("GhostCar");
    registry.add<WrongWay>("WrongWay");
    registry.add<DriveGauges>("DriveGauges");
    registry.add<NightLights>("NightLights");
}

}  // namespace game
