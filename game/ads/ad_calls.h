#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace game {

// Fire-and-forget calls into the ad service: the service is looked up before every call (it
// lives in its own scene object that survives loads), and when none is alive the lookup logs
// its line and the caller's flow goes on without the ad.
void callAdService(engine::Component& caller, std::string_view operation);

}  // namespace game
