#include "game/level/night_lights.h"

#include "game/level/saved_progress.h"
#include "platform/store/prefs.h"

namespace game {

void NightLights::describe(ComponentTable<NightLights>&) {}

void NightLights::onStart() {
    // As the level driver reads the choice for its two skies: anything past night is night.
    const bool night = prefs().getInt(saved::kMode) >= 1;
    GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.childCount(); ++i) self.child(i)->setActive(night);
}

}  // namespace game
