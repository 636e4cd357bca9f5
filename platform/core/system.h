#pragma once

namespace engine {

class Engine;

// A facility that takes part in the frame (physics, rendering, audio). The engine calls these
// at fixed points; each facility does its own work there.
class System {
  public:
    virtual ~System() = default;
    // Once per physics step, after the components' physics-step hooks: step the world and
    // deliver trigger and collision entries.
    virtual void physicsStep(float /*dt*/) {}
    // After the physics steps, before the start and per-frame hooks: hand this frame's input
    // to the widgets, so that what a button press does is seen by the same frame's hooks.
    virtual void beforeUpdate() {}
    // After the per-frame hooks, before the routines.
    virtual void afterUpdate() {}
    // At the very end of the frame, after destroyed objects are gone and a scene load took
    // effect: draw, play, present.
    virtual void endOfFrame() {}
    // Before a scene load replaces the scene's objects.
    virtual void sceneUnloading() {}
};

}  // namespace engine
