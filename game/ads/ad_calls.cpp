#include "game/ads/ad_calls.h"

#include "platform/core/engine.h"

namespace game {

AdService* findAdService(engine::Engine& engine) {
    auto* service = engine.scene().findFirst<AdService>();
    if (!service) engine.log().write("Cannot Find Gameobject with script Attached");
    return service;
}

}  // namespace game
