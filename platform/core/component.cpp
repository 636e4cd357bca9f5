/*
 * Gives a component its way to the engine: the services are reached through its object's scene,
 * and routines go to the engine's scheduler with the component as their owner. These calls
 * therefore need an object that has joined a scene.
 */
#include "platform/core/component.h"

#include <cassert>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

void throwEmptyReference(const char* name, const char* typeName) {
    if (name && *name) throw EmptyReference(std::string("empty reference ") + name);
    throw EmptyReference(std::string("empty reference (") + typeName + ")");
}

Component::Component() : m_life(std::make_shared<Life>()) {
    m_life->target = static_cast<Component*>(this);
}

// Holders of lifeHandle() keep the Life after the component is gone; the cleared target is how
// they can tell.
Component::~Component() { m_life->target = nullptr; }

Transform& Component::transform() const { return m_object->transform(); }

Engine& Component::engine() const {
    assert(m_object && m_object->scene() && "component used before its object joined a scene");
    return m_object->scene()->engine();
}

Scene& Component::scene() const { return *m_object->scene(); }
const Time& Component::time() const { return engine().time(); }
Prefs& Component::prefs() const { return engine().prefs(); }
Log& Component::log() const { return engine().log(); }

std::string_view Component::typeName() const {
    return m_type ? std::string_view(m_type->name) : "Component";
}

void Component::setEnabled(bool enabled) {
    // Setting the same value again does nothing, so the scene hears only of real changes. Before
    // the object joins a scene only the flag is kept.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_object && m_object->scene()) m_object->scene()->enabledChanged({}, *this);
}

RoutineRef Component::start(Routine routine) {
    return engine().scheduler().start(this, std::move(routine));
}

void Component::stop(const RoutineRef& routine) { engine().scheduler().stop(routine); }

void Component::stopAllRoutines() { engine().scheduler().stopOwner(*this); }

RoutineRef startOn(Component& c, Routine r) { return c.start(std::move(r)); }

namespace {
// `operation` is taken by value because the coroutine keeps its copy through the wait, when the
// text given to invoke() may no longer exist.
Routine delayedCall(Component& self, std::string operation, float delay) {
    co_await WaitSeconds{delay};
    if (!self.engine().callOperation(self, operation, {})) {
        self.log().write(std::string(self.typeName()) + ": no operation \"" + operation +
                         "\" to call");
    }
}
}  // namespace

void Component::invoke(std::string_view operation, float delay) {
    start(delayedCall(*this, std::string(operation), delay));
}

}  // namespace engine
