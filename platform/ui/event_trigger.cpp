/*
 * Fans one pointer event out to the scene file's bindings first, then to the listeners registered
 * in code. `addListener` collects those listeners, `fire` calls the ones whose type matches, and
 * `listensToDrags` answers beforehand whether a drag has a receiver. Entries whose owner is gone
 * leave the shared list on the next `fire`, whatever its type.
 */
#include "platform/ui/event_trigger.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

namespace {
// These match the field names in `describe`, so a call made under this name points back to its
// list of bindings.
const char* hookName(PointerEventType t) {
    switch (t) {
        case PointerEventType::PointerDown:
            return "onPointerDown";
        case PointerEventType::PointerUp:
            return "onPointerUp";
        case PointerEventType::PointerClick:
            return "onPointerClick";
        case PointerEventType::BeginDrag:
            return "onBeginDrag";
        case PointerEventType::Drag:
            return "onDrag";
        case PointerEventType::EndDrag:
            return "onEndDrag";
    }
    return "?";
}
}  // namespace

void EventTrigger::describe(ComponentTable<EventTrigger>& t) {
    t.field("onPointerDown", &EventTrigger::onPointerDown);
    t.field("onPointerUp", &EventTrigger::onPointerUp);
    t.field("onPointerClick", &EventTrigger::onPointerClick);
    t.field("onBeginDrag", &EventTrigger::onBeginDrag);
    t.field("onDrag", &EventTrigger::onDrag);
    t.field("onEndDrag", &EventTrigger::onEndDrag);
}

void EventTrigger::addListener(PointerEventType type, Component& owner, Listener listener) {
    m_listeners.push_back({type, Ref<Component>(owner), std::move(listener)});
}

// A binding list counts as soon as it holds an entry. Owners are tested here because entries of
// dead ones stay in the list until the next `fire`.
bool EventTrigger::listensToDrags() const {
    if (!onBeginDrag.empty() || !onDrag.empty() || !onEndDrag.empty()) return true;
    return std::any_of(m_listeners.begin(), m_listeners.end(), [](const Entry& e) {
        return e.owner && (e.type == PointerEventType::BeginDrag ||
                           e.type == PointerEventType::Drag || e.type == PointerEventType::EndDrag);
    });
}

void EventTrigger::fire(PointerEventType type, const PointerEventData& data) {
    const std::vector<Binding>* bindings = nullptr;
    switch (type) {
        case PointerEventType::PointerDown:
            bindings = &onPointerDown;
            break;
        case PointerEventType::PointerUp:
            bindings = &onPointerUp;
            break;
        case PointerEventType::PointerClick:
            bindings = &onPointerClick;
            break;
        case PointerEventType::BeginDrag:
            bindings = &onBeginDrag;
            break;
        case PointerEventType::Drag:
            bindings = &onDrag;
            break;
        case PointerEventType::EndDrag:
            bindings = &onEndDrag;
            break;
    }
    callBindings(engine(), *this, hookName(type), *bindings);
    // Comes after the bindings, which may have destroyed an owner, and before the copy, so the
    // copy starts with live owners.
    std::erase_if(m_listeners, [](const Entry& e) { return !e.owner; });
    // Listeners added by a listener wait for the next event.
    std::vector<Entry> now = m_listeners;
    for (const Entry& e : now) {
        // The owner is tested again for each entry, since a listener called earlier in this loop
        // may have destroyed it.
        if (e.type != type || !e.owner) continue;
        Component& owner = *e.owner;
        engine().guard(owner, hookName(type), [&] { e.listener(data); });
    }
}

}  // namespace engine
