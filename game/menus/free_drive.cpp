#include "game/menus/free_drive.h"

#include "game/level/loading_bar.h"
#include "game/level/saved_progress.h"
#include "game/menus/menu_click.h"
#include "platform/store/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

void FreeDrive::describe(ComponentTable<FreeDrive>& t) {
    t.field("click", &FreeDrive::click);
    t.field("Loading", &FreeDrive::Loading);
    t.field("LoadingBar", &FreeDrive::LoadingBar);
    t.field("LoadingValue", &FreeDrive::LoadingValue);
    t.operation("FreeDrive", &FreeDrive::FreeDriveButton);
}

void FreeDrive::FreeDriveButton() {
    playClick(*this, click);
    // Free drive reads the garage's choice; before the first visit to the garage there is none,
    // and the first vehicle is always owned.
    if (prefs().getInt(saved::kVehicle) < 1) prefs().setInt(saved::kVehicle, 1);
    Loading->setActive(true);
    start(loadSceneWithBar(engine(), "FreeMode", LoadingBar, LoadingValue));
}

}  // namespace game
