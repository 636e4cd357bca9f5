#pragma once

#include "game/ads/game_service_ids.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/services/game_services.h"

namespace game {

// The game-services facility and the game's identifiers for it. A run without them (a test
// scene, a build without the facility) logs "Game services are not available" and the
// caller's flow goes on without the call, as an ad call does without the ad service.
template <class Call>
void callGameServices(engine::Component& caller, Call&& call) {
    auto* services = caller.engine().service<engine::GameServices>();
    auto* ids = caller.engine().service<GameServiceIds>();
    if (services && ids) {
        call(*services, *ids);
    } else {
        caller.log().write("Game services are not available");
    }
}

}  // namespace game
