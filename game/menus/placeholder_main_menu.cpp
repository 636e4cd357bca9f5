/*
 * Asks for the top-right banner when its scene starts, and loads the game scene with level 1 on
 * the press of a button.
 */
#include "game/menus/placeholder_main_menu.h"

#include "game/ads/ad_calls.h"
#include "game/level/saved_progress.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace game {

void PlaceholderMainMenu::describe(engine::ComponentTable<PlaceholderMainMenu>& t) {
    t.operation("PlayLevel1", &PlaceholderMainMenu::PlayLevel1);
}

void PlaceholderMainMenu::onStart() {
    callAdService(*this, [](AdService& ads) { ads.RequestBannerTopRight(); });
}

void PlaceholderMainMenu::PlayLevel1() {
    // Stored before the load begins, so the saved level is already 1 when the scene starts.
    prefs().setInt(saved::kLevel, 1);
    engine().scenes().loadAsync("GamePlay");
}

}  // namespace game
