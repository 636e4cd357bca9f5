#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/store/prefs.h"

namespace engine::test {

// What an engine needs around it (a log kept off stderr, saved progress in memory, the
// component registry) and the engine: the test fixtures' world, and the benchmarks'.
struct EngineHost {
    explicit EngineHost(std::string contentDir) : m_contentDir(std::move(contentDir)) {
        log.setEchoToStderr(false);
        makeEngine();
    }

    // A fresh engine on the same log, saved progress and registry, for a test that wants one
    // per case. Facilities keep to the engine they were made with: a fixture with facility
    // mixins does not remake it.
    Engine& makeEngine() {
        engine.reset();
        engine = std::make_unique<Engine>(log, *prefs, registry, m_contentDir);
        return *engine;
    }
    Engine& makeEngine(std::string contentDir) {
        m_contentDir = std::move(contentDir);
        return makeEngine();
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }

    // The object at the scene path, hidden or not; a missing one ends the test with its path.
    GameObject& object(const std::string& path) const {
        GameObject* o = engine->scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) const {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    Log log;
    std::unique_ptr<Prefs> prefs = makeMemoryPrefs();
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;

  private:
    std::string m_contentDir;
};

}  // namespace engine::test
