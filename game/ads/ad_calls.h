#pragma once

#include "game/ads/ad_service.h"
#include "platform/core/component.h"

namespace engine {
class Engine;
}

namespace game {

// The live ad service through `AdsPluginScript::Instance`, afresh on every call (it lives in
// its own scene object that survives loads, so a stored pointer could outlive it). When none
// is alive this logs "Cannot Find Gameobject with script Attached" and returns null.
AdService* findAdService(engine::Engine& engine);

// A fire-and-forget call into the ad service: skipped, after the lookup's log line, when none
// is alive, and the caller's flow goes on without the ad.
template <class Call>
void callAdService(engine::Component& caller, Call&& call) {
    if (AdService* ads = findAdService(caller.engine())) call(*ads);
}

}  // namespace game
