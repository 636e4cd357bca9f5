#pragma once

#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace engine {

// The player's driving input, one mapping for every device, written into the DriveController
// on the same object each frame while its driverControl is on:
//   keyboard: Up/W accelerate, Down/S brake and reverse, Left/A and Right/D steer, Space
//             handbrake;
//   game controller: right trigger accelerates, left trigger brakes and reverses, the left
//             stick steers, the south button is the handbrake;
//   on-screen controls: "accelerate", "brake", "steer left", "steer right".
// Devices add up and the sums are clamped. It reads the engine's Input service.
class PlayerDriveInput : public Component {
  public:
    static void describe(ComponentTable<PlayerDriveInput>& t);

    float stickDeadZone = 0.15f;  // share of the stick's travel ignored around the centre

    void onUpdate() override;
};

}  // namespace engine
