#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/component_table.h"
#include "platform/core/routine.h"

namespace game {

// The sandbox scene's one behaviour, there so that the game binary does something real before
// the game's own scenes exist: it counts its runs in saved progress after a timed wait, spins
// its object, and offers operations that scenario scripts call.
class SandboxDemo : public engine::Component {
  public:
    static constexpr const char* kRunsKey = "SandboxRuns";
    static constexpr const char* kBumpsKey = "SandboxBumps";
    static constexpr const char* kWritePrefix = "SandboxWrite";

    float delay = 1.0f;  // game seconds from start until the run is counted
    float spin = 0.0f;   // degrees per second of game time about the object's up axis
    engine::Ref<engine::GameObject> marker;  // shown once the run is counted
    std::int32_t runs = 0;   // runs counted by saved progress, this one included; 0 until counted
    std::int32_t bumps = 0;  // what `bump` has added in this run

    static void describe(engine::ComponentTable<SandboxDemo>& t);

    void onStart() override;
    void onUpdate() override;

    // Adds `amount` to `bumps` and to the saved "SandboxBumps".
    void bump(int amount);
    // Writes "SandboxWrite<i>" = i for i from 0 to count - 1, one a frame, and logs each write
    // once it has returned (and so is saved).
    engine::Routine writeEachFrame(int count);
    void quit();

  private:
    engine::Routine countRun();
};

}  // namespace game
