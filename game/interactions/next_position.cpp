/*
 * Switches a touched trigger object off and moves the target number kept in the preferences on.
 */
#include "game/interactions/next_position.h"

#include "game/level/saved_progress.h"
#include "platform/store/prefs.h"

namespace game {

void NextPosition::onTriggerEnter(GameObject&) {
    log().write("Trigger Entered");
    gameObject().setActive(false);
    // With 2 stored, 3 is written back.
    prefs().setInt(saved::kNextTarget, prefs().getInt(saved::kNextTarget) + 1);
}

}  // namespace game
