#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace engine {

class Component;
class Scene;

inline constexpr const char* kUntagged = "Untagged";

// A node of the scene: it owns its components and its children. Shown/hidden is its own
// flag; it takes part in the frame only while it and every parent are shown.
class GameObject {
  public:
    static constexpr const char* kRefTypeName = "GameObject";

    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    // "Parent/Child/Name" from the scene root.
    std::string path() const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Showing runs creation (first time) and enable on the components that become active;
    // hiding runs disable. Both happen at once, not at the end of the frame.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    GameObject* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    GameObject* child(std::size_t index) const;
    GameObject* findChild(std::string_view name) const;
    // Moves this object under `parent` (null: the scene root), keeping its world pose.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    GameObject& addChild(std::unique_ptr<GameObject> child);

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren() const;
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> component);

    // Null until the object joins a live scene.
    Scene* scene() const { return m_scene; }
    bool pendingDestroy() const { return m_pendingDestroy; }
    // Survives scene loads (roots only).
    bool persistent() const { return m_persistent; }
    void setPersistent(bool persistent) { m_persistent = persistent; }

    std::shared_ptr<Life> lifeHandle() const { return m_life; }
    Ref<GameObject> ref() { return Ref<GameObject>(m_life); }

  private:
    friend class Scene;
    void attachTo(Scene* scene);
    std::unique_ptr<GameObject> release(GameObject& child);

    std::string m_name;
    std::string m_tag = kUntagged;
    bool m_activeSelf = true;
    bool m_pendingDestroy = false;
    bool m_persistent = false;
    Transform m_transform;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<Life> m_life;
};

}  // namespace engine

#include "platform/core/component.h"

namespace engine {

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : m_components) {
        if (c->pendingDestroy()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (!activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : m_children) {
        if (T* t = c->getComponentInChildren<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return m_object ? m_object->getComponent<T>() : nullptr;
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->knowOwnHooks(ownFrameHooks<T>());
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
}

}  // namespace engine
