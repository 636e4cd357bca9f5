#pragma once

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;
class SceneManager;
class Scheduler;
struct EngineInternals;
namespace detail {
struct RoutineSteps;
}

// The first argument of the steps the engine runs on its own scene and scheduler: the frame's
// phases, the lifecycle bookkeeping behind showing, hiding and adding, and the routines' waits.
// Only the engine's own classes can make one, so game code sees those steps in the headers and
// cannot call them; what it may call takes no key.
class EngineKey {
    EngineKey() = default;

    friend class Component;
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend class Scheduler;
    friend struct EngineInternals;
    friend struct detail::RoutineSteps;
};

}  // namespace engine
