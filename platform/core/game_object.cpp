/*
 * Keeps the scene tree: a parent owns its children, and each child points back through a raw
 * m_parent that addChild sets and release clears. Whether an object is active is worked out by
 * walking up that chain, not stored. setActive and setParent compare the answer before and after
 * their change and tell the scene when it differs.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(std::string name)
    : m_name(std::move(name)), m_transform(*this), m_life(std::make_shared<Life>()) {
    m_life->target = this;
}

GameObject::~GameObject() {
    // Nulled before the teardown below, so whoever shares the Life already reads a null target
    // while children and components are destroyed.
    m_life->target = nullptr;
    // Children and components go before this object's own members.
    m_children.clear();
    m_components.clear();
}

std::string GameObject::path() const { return m_parent ? m_parent->path() + "/" + m_name : m_name; }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    bool was = activeInHierarchy();
    m_activeSelf = active;
    bool now = activeInHierarchy();
    // Under a hidden parent, was and now are both false, so the flag is recorded without telling
    // the scene.
    if (m_scene && was != now) m_scene->activationChanged({}, *this, now);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->m_parent);
    child->m_parent = this;
    GameObject& ref = *child;
    m_children.push_back(std::move(child));
    return ref;
}

std::unique_ptr<GameObject> GameObject::release(GameObject& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const auto& c) { return c.get() == &child; });
    assert(it != m_children.end());
    // Ownership leaves the slot before the erase, which would otherwise delete the child.
    std::unique_ptr<GameObject> out = std::move(*it);
    m_children.erase(it);
    out->m_parent = nullptr;
    return out;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == m_parent || parent == this) return;
    // With A over B over C, moving A under C walks C, B, A and stops here.
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    assert(m_scene && "reparenting needs a live scene");
    // The world pose has to be read under the old parent, before the move below changes what it is
    // relative to.
    Vec3 pos = m_transform.position();
    Quat rot = m_transform.rotation();
    bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    if (m_parent) {
        self = m_parent->release(*this);
    } else {
        self = m_scene->takeRoot(*this);
    }
    if (parent) {
        parent->addChild(std::move(self));
    } else {
        m_scene->pushRoot(std::move(self));
    }
    if (keepWorldPose) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
    }
    m_transform.changed();
    m_scene->structureChanged({});
    bool now = activeInHierarchy();
    if (was != now) m_scene->activationChanged({}, *this, now);
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    component->m_object = this;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    if (m_scene) m_scene->adoptComponent({}, ref);
    return ref;
}

// Passes the pointer down the whole subtree but adopts no components along the way.
void GameObject::attachTo(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->attachTo(scene);
}

}  // namespace engine
