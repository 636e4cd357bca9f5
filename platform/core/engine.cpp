/*
 * Runs the frame: it clamps and scales the clock, works off the physics steps that are due, then
 * takes the hooks, systems and scheduler in a fixed order and ends by removing destroyed objects
 * and applying a pending scene load. Component hooks, contact deliveries and named operations run
 * inside guard, so what they throw reaches reportFault as a count and a log line while the frame
 * goes on.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene_manager.h"
#include "platform/core/system.h"

namespace engine {

// The path is copied into m_contentDir before it is moved into m_assets. Members are initialised
// in the order the class declares them, so that order has to stay.
Engine::Engine(Log& log, Prefs& prefs, ComponentRegistry& registry, std::string contentDir)
    : m_log(log),
      m_prefs(prefs),
      m_registry(registry),
      m_contentDir(contentDir),
      m_assets(std::move(contentDir)),
      m_scheduler(m_time,
                  [this](Component* owner, std::exception_ptr e) {
                      reportFault(owner, "routine", std::move(e));
                  }),
      m_scene(*this),
      m_scenes(std::make_unique<SceneManager>(*this)) {}

Engine::~Engine() {
    // Destroy hooks run here while the engine's members still exist; stopping the scheduler
    // afterwards also covers routines those hooks may have started.
    m_scene.destroyAll({});
    m_scheduler.stopAll();
}

void Engine::addSystem(System& system) {
    // Facilities that add themselves (the physics world, the sound) may be added again by
    // their owner; each still takes one step a frame.
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end())
        m_systems.push_back(&system);
}

void Engine::reportFault(Component* c, const char* hook, std::exception_ptr error) {
    ++m_faults;
    std::string what;
    try {
        std::rethrow_exception(std::move(error));
    } catch (const EmptyReference& e) {
        what = e.what();
    } catch (const std::exception& e) {
        what = std::string("error: ") + e.what();
    } catch (...) {
        what = "error: unknown exception";
    }
    // A fault without a component is logged under the hook name alone, and a component that has no
    // object yet shows "?" as its path.
    std::string who = c ? std::string(c->typeName()) + "." + hook + " on " +
                              (c->m_object ? c->gameObject().path() : std::string("?"))
                        : std::string(hook);
    m_log.write(who + ": " + what);
}

template <class Hook>
void Engine::forEachActive(FrameHook which, const char* name, Hook hook) {
    // Hooks that change the scene only mark the order stale; it is rebuilt at the next walk,
    // and nothing is freed before the end of the frame, so the walk stays valid. Components
    // without their own version of the hook are not in the walk at all: most of a level's
    // components have one or two of the three.
    for (Component* c : m_scene.order(which)) {
        if (!c->m_started || !c->isActiveAndEnabled()) continue;
        guard(*c, name, [&] { hook(*c); });
    }
}

void Engine::runPhysics() {
    if (m_time.timeScale <= 0 || m_time.pausedByApp) return;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over to the next
    // frame.
    m_physicsDebt += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    float frameDelta = m_time.deltaTime;
    // The tolerance counts a step that rounding in the repeated subtraction left a hair short.
    while (m_physicsDebt >= step - 1e-9) {
        m_physicsDebt -= step;
        m_time.inPhysicsStep = true;
        // Hooks that read deltaTime see the step's length here; the frame's own value is put back
        // after the loop.
        m_time.deltaTime = m_time.fixedDeltaTime;
        forEachActive(FrameHook::PhysicsStep, "onPhysicsStep",
                      [](Component& c) { c.onPhysicsStep(); });
        for (System* s : m_systems) s->physicsStep(m_time.fixedDeltaTime);
        m_time.inPhysicsStep = false;
        m_scene.runPendingStarts({});
    }
    m_time.deltaTime = frameDelta;
}

void Engine::frame(double realSeconds) {
    m_time.frameCount++;
    double real = std::max(0.0, realSeconds);
    m_time.realTime += real;
    // Only the game clocks are clamped: with a maximum of 0.1, a two-second stall adds 2 to
    // realTime but at most 0.1 unscaled seconds to the frame.
    m_time.unscaledDeltaTime = static_cast<float>(std::min(real, double(m_time.maximumDeltaTime)));
    m_time.deltaTime = m_time.pausedByApp ? 0 : m_time.unscaledDeltaTime * m_time.timeScale;
    m_time.time += m_time.deltaTime;

    m_scene.runPendingStarts({});
    runPhysics();
    for (System* sys : m_systems) sys->beforeUpdate();
    // Run again because physics and beforeUpdate may have created components, which forEachActive
    // would skip as not started.
    m_scene.runPendingStarts({});
    forEachActive(FrameHook::Update, "onUpdate", [](Component& c) { c.onUpdate(); });
    for (System* s : m_systems) s->afterUpdate();
    m_scheduler.runDue({});
    forEachActive(FrameHook::LateUpdate, "onLateUpdate", [](Component& c) { c.onLateUpdate(); });

    m_scheduler.runEndOfFrame({});
    m_scene.flushDestroyed({});
    // The swap waits until the hook walks are over and destroyed objects are gone, and the systems
    // hear of it before it happens.
    if (m_scenes->hasPendingActivation({})) {
        for (System* s : m_systems) s->sceneUnloading();
        m_scenes->applyPending({});
    }
    for (System* s : m_systems) s->endOfFrame();
}

void Engine::sendTriggerEnter(GameObject& self, GameObject& other) {
    if (!self.activeInHierarchy()) return;
    Ref<GameObject> otherRef = other.ref();
    // Indexing with a fresh size each time keeps the loop valid when a hook adds a component and
    // the container grows.
    for (std::size_t i = 0; i < self.components().size(); ++i) {
        Component& c = *self.components()[i];
        // An earlier hook may have destroyed the other object, which empties otherRef and stops
        // further deliveries.
        if (!c.isActiveAndEnabled() || !otherRef) continue;
        guard(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
    }
}

void Engine::sendCollisionEnter(GameObject& self, const Collision& collision) {
    if (!self.activeInHierarchy()) return;
    for (std::size_t i = 0; i < self.components().size(); ++i) {
        Component& c = *self.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        guard(c, "onCollisionEnter", [&] { c.onCollisionEnter(collision); });
    }
}

bool Engine::callOperation(Component& c, std::string_view name, const OperationArg& arg) {
    const TypeInfo* type = m_registry.find(c);
    const Operation* op = type ? type->operation(name) : nullptr;
    if (!op) return false;
    std::string hook = std::string(name);
    guard(c, hook.c_str(), [&] { op->call(c, arg); });
    // True means the operation was found, even if it threw, since guard has already reported that.
    return true;
}

}  // namespace engine
