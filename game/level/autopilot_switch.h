#pragma once

namespace game {

// Whether the autopilot drives the player's vehicle: set by `game --autopilot` and by the
// scenario command `autopilot on|off`, read by the autopilot component every frame. The game
// binary provides one as an engine service.
struct AutopilotSwitch {
    bool on = false;
};

}  // namespace game
