/*
 * Holds the tree of game objects and delivers the life hooks of their components. Objects enter
 * through adopt() or replace(), which attach them before activationChanged() walks the tree and
 * runs onCreate and onEnable; onStart is queued for runPendingStarts(). Destroying only marks and
 * queues, and flushDestroyed() later runs the closing hooks and frees the objects. The ordered
 * component lists are rebuilt on demand, when order() finds them dirty.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {

Scene::Scene(Engine& engine) : m_engine(engine) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    return adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

// The reference is taken first because the pointer is empty once moved. Hooks come last, when the
// object is already in its place; under an inactive parent none run until activationChanged()
// reaches it later.
GameObject& Scene::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject& ref = *object;
    if (parent) {
        parent->addChild(std::move(object));
    } else {
        m_roots.push_back(std::move(object));
    }
    ref.attachTo(this);
    touch();
    if (ref.activeInHierarchy()) activationChanged({}, ref, true);
    return ref;
}

// Takes the root out of the list and gives its ownership to the caller. The object must be a root
// of this scene; a child is not searched for.
std::unique_ptr<GameObject> Scene::takeRoot(GameObject& root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(),
                           [&](const auto& r) { return r.get() == &root; });
    assert(it != m_roots.end());
    std::unique_ptr<GameObject> out = std::move(*it);
    m_roots.erase(it);
    return out;
}

void Scene::pushRoot(std::unique_ptr<GameObject> root) { m_roots.push_back(std::move(root)); }

namespace {

// Builds the copy's tree and records, for each life in the original, its counterpart.
std::unique_ptr<GameObject> copyTree(const GameObject& src, const ComponentRegistry& registry,
                                     std::unordered_map<Life*, std::shared_ptr<Life>>& map,
                                     std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto dst = std::make_unique<GameObject>(src.name());
    dst->setTag(src.tag());
    dst->setActive(src.activeSelf());
    dst->transform().setLocalPosition(src.transform().localPosition());
    dst->transform().setLocalRotation(src.transform().localRotation());
    dst->transform().setLocalScale(src.transform().localScale());
    // Objects and transforms have lives of their own, so both are mapped, and handles to either
    // can be redirected.
    map[src.lifeHandle().get()] = dst->lifeHandle();
    map[src.transform().lifeHandle().get()] = dst->transform().lifeHandle();
    for (const auto& c : src.components()) {
        if (c->pendingDestroy()) continue;
        const TypeInfo* type = registry.find(*c);
        if (!type) continue;  // engine-internal helpers that no table describes are not copied
        Component& copy = dst->addComponent(registry.create(*type));
        map[c->lifeHandle().get()] = copy.lifeHandle();
        pairs.emplace_back(c.get(), &copy);
    }
    for (std::size_t i = 0; i < src.childCount(); ++i) {
        const GameObject* child = src.child(i);
        if (child->pendingDestroy()) continue;
        dst->addChild(copyTree(*child, registry, map, pairs));
    }
    return dst;
}

}  // namespace

std::unique_ptr<GameObject> Scene::copyOf(const GameObject& original) {
    std::unordered_map<Life*, std::shared_ptr<Life>> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = copyTree(original, m_engine.registry(), map, pairs);
    // A handle to something inside the copied tree becomes a handle to its counterpart. Anything
    // not in the map, such as an object elsewhere in the scene or a component that was skipped,
    // keeps its original target.
    Remap remap = [&map](const std::shared_ptr<Life>& life) {
        auto it = map.find(life.get());
        return it == map.end() ? life : it->second;
    };
    // Fields wait until the whole tree is built: a component may refer to a later child, whose
    // counterpart is not in the map while copyTree() is still running.
    for (auto& [src, dst] : pairs) m_engine.registry().copyFields(*dst, *src, remap);
    return copy;
}

GameObject& Scene::spawn(const GameObject& original, GameObject* parent) {
    return adopt(copyOf(original), parent);
}

GameObject& Scene::spawn(const GameObject& original, Vec3 position, Quat rotation,
                         GameObject* parent) {
    auto copy = copyOf(original);
    // Placed before it joins the scene, so its creation hooks see the final pose.
    if (parent) {
        // The given pose is turned into the parent's space. For rotation, parent *
        // (inverse(parent) * rotation) gives back the one asked for; if both are equal, the local
        // rotation is the identity. The scale stays the original's local scale.
        copy->transform().setLocalPosition(parent->transform().inverseTransformPoint(position));
        copy->transform().setLocalRotation(glm::inverse(parent->transform().rotation()) * rotation);
    } else {
        copy->transform().setLocalPosition(position);
        copy->transform().setLocalRotation(rotation);
    }
    return adopt(std::move(copy), parent);
}

// The object stays in the tree until flushDestroyed(), and a second call before then changes
// nothing.
void Scene::destroy(GameObject& object) {
    if (object.m_pendingDestroy) return;
    object.m_pendingDestroy = true;
    touch();
    m_destroyObjects.push_back(object.ref());
}

// Switching off also drains the list through takeMoved(), so that transforms still in it do not
// keep m_listed set.
void Scene::watchMoves(bool on) {
    m_watchMoves = on;
    if (on) return;
    std::vector<Ref<Transform>> dropped;
    takeMoved(dropped);
}

// The swap hands over the list and gives the caller's emptied buffer back for reuse. Transforms
// destroyed since they were listed read as empty and are passed over, but their handles stay in
// the result.
void Scene::takeMoved(std::vector<Ref<Transform>>& out) {
    out.clear();
    out.swap(m_moved);
    for (const Ref<Transform>& ref : out)
        if (Transform* t = ref.get()) t->m_listed = false;
}

void Scene::destroy(Component& component) {
    if (component.m_pendingDestroy) return;
    component.m_pendingDestroy = true;
    touch();
    m_destroyComponents.push_back(Ref<Component>(&component));
}

// For "a/b/c", picks the root "a", then its child "b", then that one's child "c". Only the first
// matching root is followed, so a second root called "a" is not tried when the rest of the path
// fails. Inactive roots are found too.
GameObject* Scene::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    GameObject* current = nullptr;
    for (const auto& r : m_roots) {
        if (r->name() == head && !r->pendingDestroy()) {
            current = r.get();
            break;
        }
    }
    while (current && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        current = current->findChild(path.substr(0, slash));
    }
    return current;
}

namespace {
// Visits parents before children. A visitor that returns true ends the whole walk; an inactive or
// pending object hides everything below it.
template <class Visit>
bool walkShown(GameObject& o, Visit& visit) {
    if (!o.activeSelf() || o.pendingDestroy()) return false;
    if (visit(o)) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (walkShown(*o.child(i), visit)) return true;
    return false;
}
}  // namespace

GameObject* Scene::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.compareTag(tag)) found = &o;
        return found != nullptr;
    };
    for (const auto& r : m_roots)
        if (walkShown(*r, visit)) break;
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto visit = [&](GameObject& o) {
        if (o.compareTag(tag)) out.push_back(&o);
        return false;
    };
    for (const auto& r : m_roots) walkShown(*r, visit);
    return out;
}

Component* Scene::findFirstMatching(const std::function<bool(const Component&)>& match) const {
    Component* found = nullptr;
    auto visit = [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (c->isActiveAndEnabled() && match(*c)) {
                found = c.get();
                return true;
            }
        }
        return false;
    };
    for (const auto& r : m_roots)
        if (walkShown(*r, visit)) break;
    return found;
}

// Compares the address of the type description, so the component must report this very TypeInfo.
Component* Scene::findFirstOfType(const TypeInfo& type) const {
    return findFirstMatching([&](const Component& c) { return c.typeInfo() == &type; });
}

// Parents come before their children, and siblings keep their order. An inactive object leaves out
// its whole subtree, while disabled components of active objects stay in the list.
void Scene::collectOrder(GameObject& object) {
    if (!object.activeSelf()) return;
    for (const auto& c : object.components()) m_order.push_back(c.get());
    for (std::size_t i = 0; i < object.childCount(); ++i) collectOrder(*object.child(i));
}

// The result refers to the scene's own list, which the next call after a change clears and
// refills. Do not call it again while looping over the result if the structure may have changed.
const std::vector<Component*>& Scene::order() {
    if (m_orderDirty) {
        m_order.clear();
        for (const auto& r : m_roots) collectOrder(*r);
        for (std::size_t h = 0; h < kFrameHooks; ++h) {
            m_hookOrder[h].clear();
            for (Component* c : m_order)
                if (c->hasOwn(FrameHook(h))) m_hookOrder[h].push_back(c);
        }
        m_orderDirty = false;
    }
    return m_order;
}

const std::vector<Component*>& Scene::order(FrameHook hook) {
    // Called only for the rebuild, which fills the lists of the hooks as well.
    order();
    return m_hookOrder[std::size_t(hook)];
}

// Runs onCreate once, at the first delivery on an active object, even if the component is
// disabled. The flags are set before their hooks run, so a hook that leads back here does not get
// the same call twice.
void Scene::deliverEnable(Component& c) {
    if (c.m_pendingDestroy) return;
    if (!c.m_created) {
        c.m_created = true;
        m_engine.guard(c, "onCreate", [&] { c.onCreate(); });
    }
    // Checked after onCreate, since that hook may have disabled the component or hidden its
    // object.
    if (!c.m_enabled || c.m_enableDelivered || !c.gameObject().activeInHierarchy()) return;
    c.m_enableDelivered = true;
    ++m_structureVersion;
    m_engine.guard(c, "onEnable", [&] { c.onEnable(); });
    if (!c.m_started) m_pendingStart.push_back(Ref<Component>(&c));
}

// Runs only after a delivered onEnable, which keeps the two hooks in pairs.
void Scene::deliverDisable(Component& c) {
    if (!c.m_enableDelivered) return;
    c.m_enableDelivered = false;
    ++m_structureVersion;
    m_engine.guard(c, "onDisable", [&] { c.onDisable(); });
}

void Scene::activationChanged(EngineKey, GameObject& object, bool active) {
    touch();
    // Hooks may show or hide objects themselves; each object is checked as it is reached.
    if (active != object.activeInHierarchy()) return;
    // The size is read anew on each turn, because a hook may add components and so invalidate
    // iterators.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        active ? deliverEnable(c) : deliverDisable(c);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.child(i);
        // A child that is itself switched off was inactive before and stays so, hence nothing
        // changes below it.
        if (child.activeSelf()) activationChanged({}, child, active);
    }
}

// On a hidden object no hook runs now; activationChanged() looks at m_enabled when the object is
// shown.
void Scene::enabledChanged(EngineKey, Component& c) {
    touch();
    if (!c.gameObject().activeInHierarchy()) return;
    c.m_enabled ? deliverEnable(c) : deliverDisable(c);
}

void Scene::adoptComponent(EngineKey, Component& c) {
    touch();
    if (!c.m_type) c.m_type = m_engine.registry().find(c);
    if (c.gameObject().activeInHierarchy()) deliverEnable(c);
}

// Components enabled by an onStart land in the emptied queue and are handled in the next round of
// the same call. One that was disabled before its start is dropped here and queued again by its
// next onEnable. Enabled twice before starting, it is queued twice, and m_started stops the second
// run.
void Scene::runPendingStarts(EngineKey) {
    while (!m_pendingStart.empty()) {
        std::vector<Ref<Component>> pending;
        pending.swap(m_pendingStart);
        for (auto& ref : pending) {
            Component* c = ref.get();
            if (!c || c->m_started || !c->isActiveAndEnabled()) continue;
            c->m_started = true;
            m_engine.guard(*c, "onStart", [&] { c->onStart(); });
        }
    }
}

// A component can be reached both by its own destruction and by its object's; m_closed lets the
// hooks run once. Marking it pending first keeps deliverEnable() from enabling it again. Routines
// are stopped last, so those its closing hooks start are included.
void Scene::closeDown(Component& c) {
    if (c.m_closed) return;
    c.m_closed = true;
    c.m_pendingDestroy = true;
    deliverDisable(c);
    if (c.m_created) m_engine.guard(c, "onDestroy", [&] { c.onDestroy(); });
    m_engine.scheduler().stopOwner(c);
}

void Scene::closeDown(GameObject& object) {
    object.m_pendingDestroy = true;
    for (std::size_t i = 0; i < object.components().size(); ++i) closeDown(*object.components()[i]);
    for (std::size_t i = 0; i < object.childCount(); ++i) closeDown(*object.child(i));
}

void Scene::flushDestroyed(EngineKey) {
    // Hooks run while closing down may destroy more; keep going until nothing is left.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(m_destroyComponents);
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            closeDown(*c);
            auto& list = c->gameObject().m_components;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(m_destroyObjects);
        // All objects of the batch are closed down before the first is freed, so their hooks can
        // still reach one another.
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) continue;
            closeDown(*o);
        }
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) continue;  // went with a destroyed parent
            if (o->parent()) {
                o->parent()->release(*o);
            } else {
                // The returned owner is dropped at once, which destroys the object and its
                // subtree.
                takeRoot(*o);
            }
        }
        touch();
    }
}

void Scene::destroyAll(EngineKey) {
    for (auto& r : m_roots) closeDown(*r);
    m_roots.clear();
    // Closing hooks may have queued more work for objects that are now gone, so the queues are
    // emptied after the roots.
    m_pendingStart.clear();
    m_destroyObjects.clear();
    m_destroyComponents.clear();
    touch();
}

// Persistent roots stay, get no hooks here and come before the new ones in the order. The others
// are all closed down before any of them is freed.
void Scene::replace(EngineKey, std::vector<std::unique_ptr<GameObject>> roots, std::string name,
                    int buildIndex) {
    for (auto& r : m_roots)
        if (!r->persistent()) closeDown(*r);
    std::erase_if(m_roots, [](const auto& r) { return !r->persistent(); });
    touch();
    m_name = std::move(name);
    m_buildIndex = buildIndex;
    // First attach the whole tree so that creation hooks can find every object, then run them.
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        r->attachTo(this);
        added.push_back(r.get());
        m_roots.push_back(std::move(r));
    }
    // An earlier root's hooks may have switched this one off, so its state is checked when its
    // turn comes.
    for (GameObject* r : added)
        if (r->activeInHierarchy()) activationChanged({}, *r, true);
}

}  // namespace engine
