#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/asset_catalog.h"
#include "platform/core/collision.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace engine {

class Prefs;
class SceneManager;
class System;

// The frame loop and the owner of the live scene, the clocks, the routines and the facilities.
// One frame:
//   1. physics: the fixed steps that are due (none while the time scale is 0); each runs the
//      physics-step hooks, then the systems step the world and deliver contacts; then the
//      systems' before-update step (the widgets take the frame's input);
//   2. the per-frame hook of every active component, in scene order (start hooks first);
//   3. the routines that are due, in start order;
//   4. the after-update hooks;
//   5. end of frame: end-of-frame waits, destroyed objects go, a requested scene load takes
//      effect, the systems draw.
class Engine {
  public:
    Engine(Log& log, Prefs& prefs, ComponentRegistry& registry, std::string contentDir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() const { return m_log; }
    Prefs& prefs() const { return m_prefs; }
    ComponentRegistry& registry() const { return m_registry; }
    const AssetCatalog& assets() const { return m_assets; }
    AssetCatalog& assets() { return m_assets; }
    Scene& scene() { return m_scene; }
    SceneManager& scenes() { return *m_scenes; }
    Scheduler& scheduler() { return m_scheduler; }
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    const std::string& contentDir() const { return m_contentDir; }

    // Facilities are not owned; they must outlive the engine's use of them. A facility that
    // goes before the engine holds its registration as a Provided<S> (below).
    void addSystem(System& system);
    template <class S>
    void provide(S* service) {
        m_services[typeid(S)] = service;
    }
    // Takes the S service away only while it is still `service`: a facility going down never
    // withdraws the one that replaced it.
    template <class S>
    void withdraw(const S* service) {
        auto it = m_services.find(typeid(S));
        if (it != m_services.end() && it->second == service) m_services.erase(it);
    }
    template <class S>
    S* service() const {
        auto it = m_services.find(typeid(S));
        return it == m_services.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Destroys every object of the live scene now, running their hooks. The owner calls it
    // before taking down the facilities those hooks reach; the engine's destructor would do it
    // only after them.
    void destroyScene() { m_scene.destroyAll({}); }

    // One frame that took `realSeconds` of real time.
    void frame(double realSeconds);

    void requestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    // Runs a hook, routine step or button call so that an empty reference or an error ends
    // only that call: one log line names the component, the hook and the reference.
    template <class F>
    void guard(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (...) {
            reportFault(&c, hook, std::current_exception());
        }
    }
    void reportFault(Component* c, const char* hook, std::exception_ptr error);
    // How many hooks ended on an empty reference or an error (`--strict` makes it fatal).
    int faultCount() const { return m_faults; }

    // Entry deliveries for the physics facility.
    void sendTriggerEnter(GameObject& self, GameObject& other);
    void sendCollisionEnter(GameObject& self, const Collision& collision);
    // Calls a table operation on a component by name; false if it has no such operation.
    bool callOperation(Component& c, std::string_view name, const OperationArg& arg);

  private:
    void runPhysics();
    template <class Hook>
    void forEachActive(FrameHook which, const char* name, Hook hook);

    Log& m_log;
    Prefs& m_prefs;
    ComponentRegistry& m_registry;
    std::string m_contentDir;
    AssetCatalog m_assets;
    Time m_time;
    Scheduler m_scheduler;
    Scene m_scene;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<System*> m_systems;
    std::unordered_map<std::type_index, void*> m_services;
    double m_physicsDebt = 0;  // game seconds not yet stepped
    int m_faults = 0;
    bool m_quit = false;
};

// A facility's registration as the engine's S service, held as a value: made, it provides the
// service; destroyed, it withdraws it unless another S has been provided since.
//     Provided<Audio> m_provided{engine, this};
template <class S>
class Provided {
  public:
    Provided(Engine& engine, S* service) : m_engine(engine), m_service(service) {
        engine.provide<S>(service);
    }
    ~Provided() { m_engine.withdraw<S>(m_service); }
    Provided(const Provided&) = delete;
    Provided& operator=(const Provided&) = delete;

  private:
    Engine& m_engine;
    S* m_service;
};

}  // namespace engine
