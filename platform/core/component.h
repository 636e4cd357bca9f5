#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/collision.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {

class Engine;
class GameObject;
class Log;
class Prefs;
class Scene;
class Transform;
struct Time;
struct TypeInfo;

// The hooks the frame calls on every active component, each in its own walk.
enum class FrameHook : std::uint8_t { PhysicsStep, Update, LateUpdate };
inline constexpr std::size_t kFrameHooks = 3;

// A behaviour attached to a scene object. The engine calls the hooks below; the order within
// a frame is fixed by the engine (physics steps with their trigger and collision entries, the
// per-frame hooks in scene order, the due routines, the after-update hooks, end of frame).
class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    template <class T>
    T* getComponent() const;

    // The live engine; only valid once the object has joined a scene.
    Engine& engine() const;
    Scene& scene() const;
    const Time& time() const;
    Prefs& prefs() const;
    Log& log() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return m_enabled && m_enableDelivered && !m_pendingDestroy; }
    // Whether the component's class has its own `hook`; the frame's walk for a hook passes over
    // the others. True for every hook unless the class is known (added by type or from the
    // registry).
    bool hasOwn(FrameHook hook) const { return (m_ownHooks >> unsigned(hook)) & 1u; }
    bool pendingDestroy() const { return m_pendingDestroy; }

    const TypeInfo* typeInfo() const { return m_type; }
    std::string_view typeName() const;

    // Runs the routine at once up to its first wait; it then belongs to this component and
    // ends when the component's object is destroyed.
    RoutineRef start(Routine routine);
    void stop(const RoutineRef& routine);
    void stopAllRoutines();
    // Calls the public operation `operation` (by its table name) after `delay` seconds of game
    // time.
    void invoke(std::string_view operation, float delay);

    std::shared_ptr<Life> lifeHandle() const { return m_life; }

    // Hooks, in the order of a component's life. Each runs only while the component is active
    // (enabled, on a shown object), except onDisable and onDestroy which close it down.
    virtual void onCreate() {}       // once, the first time the object is active
    virtual void onEnable() {}       // each time it becomes active
    virtual void onStart() {}        // once, before its first onUpdate
    virtual void onPhysicsStep() {}  // every fixed physics step, before the world steps
    virtual void onUpdate() {}       // every frame
    virtual void onLateUpdate() {}   // every frame, after the routines
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class ComponentRegistry;
    friend class Scheduler;

    void knowOwnHooks(std::uint8_t hooks) { m_ownHooks = hooks; }

    GameObject* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    std::uint8_t m_ownHooks = (1u << kFrameHooks) - 1;
    bool m_enabled = true;
    bool m_created = false;
    bool m_enableDelivered = false;
    bool m_started = false;
    bool m_pendingDestroy = false;
    bool m_closed = false;
    std::vector<std::weak_ptr<RoutineState>> m_routines;
    std::shared_ptr<Life> m_life;
};

// The frame hooks class C has its own version of. A hook whose member pointer is still
// Component's is not overridden; one that cannot be named from here (an override that is not
// public) counts as overridden.
template <class C>
constexpr std::uint8_t ownFrameHooks() {
    using Hook = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&C::onPhysicsStep), Hook>; })
        hooks |= 1u << unsigned(FrameHook::PhysicsStep);
    if constexpr (!requires { requires std::is_same_v<decltype(&C::onUpdate), Hook>; })
        hooks |= 1u << unsigned(FrameHook::Update);
    if constexpr (!requires { requires std::is_same_v<decltype(&C::onLateUpdate), Hook>; })
        hooks |= 1u << unsigned(FrameHook::LateUpdate);
    return hooks;
}

}  // namespace engine

// Component::getComponent and GameObject's templates are defined there, once both classes are
// complete.
#include "platform/core/game_object.h"
