#pragma once

#include <functional>
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_element.h"

namespace engine {

// Forwards the pointer events that reach its rectangle to listeners: bindings from the scene
// file, and listeners added in code (an orbit camera that follows drags). A drag starts once
// a pressed finger has moved 10 reference pixels; `Drag` comes every frame the finger moves,
// `EndDrag` when it lifts. A press that turned into a drag is no click.
class EventTrigger : public UiElement {
  public:
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;
    std::vector<Binding> onPointerClick;
    std::vector<Binding> onBeginDrag;
    std::vector<Binding> onDrag;
    std::vector<Binding> onEndDrag;

    using Listener = std::function<void(const PointerEventData&)>;

    static void describe(ComponentTable<EventTrigger>& t);

    // `owner` is the component the listener belongs to: the listener is dropped once the
    // owner is gone, and its faults are reported against the owner.
    void addListener(PointerEventType type, Component& owner, Listener listener);
    // True when a drag on this trigger would reach someone.
    bool listensToDrags() const;

    void fire(PointerEventType type, const PointerEventData& data);

    bool catchesPointer() const override { return true; }

  private:
    struct Entry {
        PointerEventType type;
        Ref<Component> owner;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
};

}  // namespace engine
