/*
 * Enters the menus' component types in the engine's registry. The one function makes an add call
 * per type, with the class as template argument and its name as text, so a further menu component
 * needs both its header included above and a line of its own there.
 */
#include "game/menus/register_menu_components.h"

#include "game/menus/free_drive.h"
#include "game/menus/level_stars.h"
#include "game/menus/levelselection.h"
#include "game/menus/main_menu.h"
#include "game/menus/mode_selection.h"
#include "game/menus/reward_link.h"
#include "game/menus/splash_controller.h"
#include "game/menus/vehicle_selection.h"
#include "game/menus/widgets/mouse_orbit_script.h"
#include "game/menus/widgets/multires.h"
#include "game/menus/widgets/multiresolution_object.h"
#include "game/menus/widgets/rotatecamera.h"
#include "game/menus/widgets/scroll_rect_snap.h"

namespace game {

// Each string repeats its class name letter for letter, capitals included, as in Levelselection
// and rotatecamera. Renaming a class does not change its string.
void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<SplashController>("SplashController");
    registry.add<MainMenu>("MainMenu");
    registry.add<FreeDrive>("FreeDrive");
    registry.add<LevelStars>("LevelStars");
    registry.add<RewardLink>("RewardLink");
    registry.add<ModeSelection>("ModeSelection");
    registry.add<VehicleSelection>("VehicleSelection");
    registry.add<Levelselection>("Levelselection");
    registry.add<ScrollRectSnap>("ScrollRectSnap");
    registry.add<MouseOrbitScript>("MouseOrbitScript");
    registry.add<rotatecamera>("rotatecamera");
    registry.add<Multires>("Multires");
    registry.add<MultiresolutionObject>("MultiresolutionObject");
}

}  // namespace game
