#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_key.h"
#include "platform/core/game_object.h"

namespace engine {

class Engine;

// The live scene: the loaded scene's objects plus those kept across loads. It owns the
// objects' lifecycle: it runs the creation, enable, disable and destroy hooks as objects are
// shown, hidden, spawned and destroyed, and keeps the scene order the frame walks.
class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return m_engine; }
    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }

    // A new empty object, shown, under `parent` (null: a root).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Takes an object tree built outside the scene; its shown components are created and
    // enabled at once.
    GameObject& adopt(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);
    // A deep copy of `original` (components, fields, children); references into the original's
    // own tree point into the copy.
    GameObject& spawn(const GameObject& original, GameObject* parent = nullptr);
    GameObject& spawn(const GameObject& original, Vec3 position, Quat rotation,
                      GameObject* parent = nullptr);
    // Takes effect at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return m_roots; }
    // "Parent/Child/Name" from the scene root; hidden objects are found too.
    GameObject* find(std::string_view path) const;
    // The first shown object with the tag, in scene order.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The first active component of type T, in scene order.
    template <class T>
    T* findFirst() const;
    Component* findFirstOfType(const TypeInfo& type) const;
    Component* findFirstMatching(const std::function<bool(const Component&)>& match) const;

    // The components that take part in this frame, in scene order (rebuilt after changes).
    const std::vector<Component*>& order();
    // Those of order() whose class has its own `hook`, in the same order.
    const std::vector<Component*>& order(FrameHook hook);
    // Changes whenever what order() holds or a component's active state may have changed:
    // objects or components added, marked for destruction or removed, shown, hidden,
    // enabled, disabled or re-parented, and when the scene is replaced. Facilities that keep
    // their own list drawn from order() rebuild it when this differs from the value they saw.
    std::uint64_t structureVersion() const { return m_structureVersion; }
    // While watched, the transforms written since the last takeMoved(), each once (a destroyed
    // one reads as null), are listed. The facility that mirrors poses (physics) watches, takes
    // them before each step and visits only the objects at or under them instead of every body
    // it holds; unwatched, nothing is listed, so no list grows that no one takes.
    void watchMoves(bool on);
    void takeMoved(std::vector<Ref<Transform>>& out);

    // Engine-internal steps (the key is the engine's own). Game code loads scenes through
    // SceneManager and destroys objects with destroy().
    void runPendingStarts(EngineKey);
    void flushDestroyed(EngineKey);
    // Destroys every object not kept across loads, then adopts the new scene's roots.
    void replace(EngineKey, std::vector<std::unique_ptr<GameObject>> roots, std::string name,
                 int buildIndex);
    void destroyAll(EngineKey);
    void activationChanged(EngineKey, GameObject& object, bool active);
    void enabledChanged(EngineKey, Component& component);
    void structureChanged(EngineKey) { touch(); }
    void adoptComponent(EngineKey, Component& component);

  private:
    friend class GameObject;
    friend class Transform;
    std::unique_ptr<GameObject> takeRoot(GameObject& root);
    void pushRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> copyOf(const GameObject& original);
    void deliverEnable(Component& c);
    void deliverDisable(Component& c);
    void closeDown(GameObject& object);
    void closeDown(Component& c);
    void collectOrder(GameObject& object);
    void touch() {
        m_orderDirty = true;
        ++m_structureVersion;
    }

    Engine& m_engine;
    std::string m_name;
    int m_buildIndex = -1;
    std::vector<Ref<Transform>> m_moved;
    bool m_watchMoves = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Component*> m_order;
    std::vector<Component*> m_hookOrder[kFrameHooks];
    bool m_orderDirty = true;
    std::uint64_t m_structureVersion = 0;
};

template <class T>
T* Scene::findFirst() const {
    // dynamic_cast, not static_cast: T may be an interface a component implements beside
    // Component, found by a cross-cast.
    return dynamic_cast<T*>(findFirstMatching(
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
}

}  // namespace engine
