#include "game/interactions/next_position.h"

#include "platform/store/prefs.h"

namespace game {

void NextPosition::onTriggerEnter(GameObject&) {
    log().write("Trigger Entered");
    gameObject().setActive(false);
    prefs().setInt("NextTarget", prefs().getInt("NextTarget") + 1);
}

}  // namespace game
