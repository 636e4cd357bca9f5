#pragma once

#include "platform/core/engine_key.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"

namespace engine {

// For benchmarks that time one step of the frame on its own. Game code, tools and tests never
// include it: they run the steps through Engine::frame, in the frame's order.
struct EngineInternals {
    static void flushDestroyed(Scene& scene) { scene.flushDestroyed({}); }
    static void runDue(Scheduler& scheduler) { scheduler.runDue({}); }
};

}  // namespace engine
