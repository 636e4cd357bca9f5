/*
 * Routes each finger through a press, moves and a release, remembering between frames which widget
 * or overlay button it reached. run() first fixes where the overlays are, then advances every
 * finger's Track, then lets scroll views coast, and finally refreshes held and hovered looks, from
 * which the virtual controls are derived. Overlays are tested before the layout, so a finger that
 * lands on one never reaches the widgets beneath. Widgets are kept as refs and looked up again
 * through liveNode(), because they can vanish or be disabled while a finger is down.
 */
#include "platform/ui/pointer_dispatch.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace engine {

namespace {

// The node of a component that still takes part this frame, or -1.
int liveNode(const UiLayout& layout, const Ref<Component>& ref) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) return -1;
    return layout.find(c->gameObject());
}

// Searches from the back because later overlays lie on top. With a full-screen overlay at 0 and a
// small panel at 1, a point on the panel gives 1 and any other point gives 0.
int overlayAt(const std::vector<OverlayLayer::Placed>& placed, Vec2 p) {
    for (int i = static_cast<int>(placed.size()) - 1; i >= 0; --i) {
        const auto& o = placed[static_cast<std::size_t>(i)];
        if (o.fullScreen || o.panel.contains(p)) return i;
    }
    return -1;
}

// The pointer leads into the list run() placed for this frame; null means the overlay was not on
// screen when that list was made.
const OverlayLayer::Placed* placedById(const std::vector<OverlayLayer::Placed>& placed,
                                       OverlayId id) {
    for (const auto& o : placed)
        if (o.id == id) return &o;
    return nullptr;
}

// Either may be null, and both can be the same component, as with a slider that stands alone.
struct Targets {
    Component* press = nullptr;
    Component* drag = nullptr;
};

// What a finger landing on node `hit` reaches: the nearest widget up the parents that takes
// presses (a switched-off button swallows the press), and the nearest that takes drags.
Targets targetsFrom(const UiLayout& layout, int hit) {
    Targets t;
    bool pressBlocked = false;
    // For a button inside a scroll view, the button becomes the press target and the walk goes on
    // to find the scroll view as the drag target, so a list can be dragged by its buttons.
    for (int i = hit; i >= 0; i = layout.nodes()[static_cast<std::size_t>(i)].parent) {
        const UiNode& n = layout.nodes()[static_cast<std::size_t>(i)];
        if (!t.press && !pressBlocked) {
            if (n.selectable) {
                if (n.selectable->interactable)
                    t.press = n.selectable;
                else
                    pressBlocked = true;
            } else if (n.slider && n.slider->interactable) {
                // Unlike a switched-off button, a switched-off slider does not block: the press
                // goes on to a trigger on the same node or to a parent.
                t.press = n.slider;
            } else if (n.trigger) {
                t.press = n.trigger;
            }
        }
        // On one node a scroll view wins over a trigger, and a trigger that listens to drags wins
        // over a slider.
        if (!t.drag) {
            if (n.scroll)
                t.drag = n.scroll;
            else if (n.trigger && n.trigger->listensToDrags())
                t.drag = n.trigger;
            else if (n.slider && n.slider->interactable)
                t.drag = n.slider;
        }
        // A blocked press still needs a drag target, so a list scrolls even when the finger lands
        // on a disabled button.
        if ((t.press || pressBlocked) && t.drag) break;
    }
    return t;
}

PointerEventData eventData(int id, Vec2 at, Vec2 pressedAt, Vec2 delta) {
    return {id, at, pressedAt, delta};
}

// The value follows the finger's absolute place: with x0 = 100 and a width of 200, a finger at x =
// 150 sets 0.25. Positions beyond the ends are clamped by setNormalizedValue(). The width check
// avoids a division by zero.
void setSliderFrom(Slider& s, const UiNode& n, Vec2 at) {
    if (n.screen.width() <= 0) return;
    s.setNormalizedValue((at.x - n.screen.x0) / n.screen.width());
}

}  // namespace

void PointerDispatch::run(Engine& engine, Input& input, const UiLayout& layout,
                          OverlayLayer& overlays, float realDt) {
    // Placed once and shared by the whole run, so every finger is tested against the same
    // rectangles even if a button callback changes the overlays midway.
    std::vector<OverlayLayer::Placed> placed = overlays.place(layout.canvas());
    Frame f{engine, layout, overlays, placed, realDt};

    bool covered =
        std::any_of(placed.begin(), placed.end(), [](const auto& o) { return o.fullScreen; });
    // Must come before the pointer loop; otherwise a finger lifting in this very frame would still
    // click a widget that is now covered.
    if (covered) {
        for (Track& t : m_tracks) {
            if (t.press || t.drag) cancelPress(f, t);
        }
    }

    std::vector<int> seen;
    for (const Input::Pointer& p : input.pointers()) {
        seen.push_back(p.id);
        auto it = std::find_if(m_tracks.begin(), m_tracks.end(),
                               [&](const Track& t) { return t.id == p.id; });
        if (it == m_tracks.end()) {
            m_tracks.push_back(Track{});
            it = m_tracks.end() - 1;
            it->id = p.id;
            it->lastPosition = p.position;
        }
        Track& t = *it;
        if (p.down) {
            if (!t.down)
                press(f, t, p.position);
            else
                move(f, t, p.position);
        } else if (t.down) {
            // The last stretch of movement is applied before the release, so sliding off a button
            // and lifting in the same frame does not click it.
            move(f, t, p.position);
            release(f, t, p.position);
            t.edgeSeen = true;
        } else if (p.pressedThisFrame && p.releasedThisFrame && !t.edgeSeen) {
            // Down and up between two frames: a tap.
            press(f, t, p.position);
            release(f, t, p.position);
            t.edgeSeen = true;
        }
        // Cleared only once both flags are gone, so flags that stay set after a handled release
        // are not taken for a new tap.
        if (!p.pressedThisFrame && !p.releasedThisFrame) t.edgeSeen = false;
        t.lastPosition = p.position;
    }
    // A pointer that dropped out of the input without reporting a lift is released at its last
    // known position, so its trigger still gets PointerUp. Only then is its track erased.
    for (Track& t : m_tracks) {
        if (t.down && std::find(seen.begin(), seen.end(), t.id) == seen.end())
            release(f, t, t.lastPosition);
    }
    std::erase_if(m_tracks, [&](const Track& t) {
        return std::find(seen.begin(), seen.end(), t.id) == seen.end();
    });

    // Runs after the fingers, so a view let go in this frame starts coasting at once, while one
    // still being dragged is left alone.
    for (const UiNode& n : layout.nodes()) {
        if (n.scroll && !n.scroll->m_dragging && n.scroll->isActiveAndEnabled())
            n.scroll->coast(realDt, n.k.x, n.screen);
    }
    // The order matters: updateControls() reads isHeld(), which updateLooks() has just set.
    updateLooks(f, input);
    updateControls(layout, input);
}

// Resets the whole track before looking for a target, so nothing from the finger's previous press
// leaks into this one.
void PointerDispatch::press(const Frame& f, Track& t, Vec2 at) {
    t.down = true;
    t.pressPosition = at;
    t.lastPosition = at;
    t.press = nullptr;
    t.drag = nullptr;
    t.dragging = false;
    t.overlay = 0;
    t.overlayButton = -1;

    if (int oi = overlayAt(f.placed, at); oi >= 0) {
        const auto& o = f.placed[static_cast<std::size_t>(oi)];
        t.overlay = o.id;
        for (std::size_t b = 0; b < o.buttons.size(); ++b) {
            if (o.buttons[b].contains(at)) t.overlayButton = static_cast<int>(b);
        }
        // Called even when no button was hit; -1 then means that none is held.
        f.overlays.setHeld(o.id, t.overlayButton);
        return;
    }
    int hit = f.layout.hit(at);
    if (hit < 0) return;
    Targets targets = targetsFrom(f.layout, hit);
    t.press = targets.press;
    t.drag = targets.drag;
    const UiNode* node = nullptr;
    if (int n = liveNode(f.layout, t.press); n >= 0)
        node = &f.layout.nodes()[static_cast<std::size_t>(n)];
    // A slider jumps to the finger on the press itself, without waiting for the drag threshold.
    if (auto* s = dynamic_cast<Slider*>(targets.press); s && node) setSliderFrom(*s, *node, at);
    if (auto* trig = dynamic_cast<EventTrigger*>(targets.press))
        trig->fire(PointerEventType::PointerDown, eventData(t.id, at, at, {0, 0}));
}

// Ends a press without a click: a trigger gets the PointerUp or EndDrag that matches what it was
// sent before. The track stays down, so the finger cannot press again until it has lifted.
void PointerDispatch::cancelPress(const Frame& f, Track& t) {
    if (auto* trig = dynamic_cast<EventTrigger*>(t.press.get());
        trig && liveNode(f.layout, t.press) >= 0)
        trig->fire(PointerEventType::PointerUp,
                   eventData(t.id, t.lastPosition, t.pressPosition, {0, 0}));
    if (t.dragging && liveNode(f.layout, t.drag) >= 0) {
        if (auto* trig = dynamic_cast<EventTrigger*>(t.drag.get()))
            trig->fire(PointerEventType::EndDrag,
                       eventData(t.id, t.lastPosition, t.pressPosition, {0, 0}));
        if (auto* sv = dynamic_cast<ScrollView*>(t.drag.get())) sv->m_dragging = false;
    }
    t.press = nullptr;
    t.drag = nullptr;
    t.dragging = false;
}

void PointerDispatch::move(const Frame& f, Track& t, Vec2 to) {
    Vec2 delta = to - t.lastPosition;
    t.lastPosition = to;
    // Overlay ids start at 1, so 0 stands for no overlay.
    if (t.overlay) {
        const auto* o = placedById(f.placed, t.overlay);
        if (t.overlayButton >= 0 &&
            (!o || !o->buttons[static_cast<std::size_t>(t.overlayButton)].contains(to))) {
            // Leaving the button gives it up for good; sliding back on does not take hold of it
            // again.
            t.overlayButton = -1;
            f.overlays.setHeld(t.overlay, -1);
        }
        return;
    }
    // Buttons and toggles also lose the press once the finger leaves them. Sliders and triggers
    // keep it, so they can be followed outside their own rectangle.
    if (t.press && dynamic_cast<Selectable*>(t.press.get())) {
        int n = liveNode(f.layout, t.press);
        if (n < 0 || !f.layout.nodes()[static_cast<std::size_t>(n)].screen.contains(to))
            t.press = nullptr;
    }
    int dragNode = liveNode(f.layout, t.drag);
    if (dragNode < 0) {
        t.drag = nullptr;
        t.dragging = false;
        return;
    }
    const UiNode& dn = f.layout.nodes()[static_cast<std::size_t>(dragNode)];
    Component* drag = t.drag.get();
    if (!t.dragging) {
        // Distance counts from the press position, not the last one, so slow movement adds up. At
        // a canvas scale of 1.5 the drag starts 15 window pixels away.
        if (glm::length(to - t.pressPosition) < kDragThreshold * f.layout.canvas().scale) return;
        t.dragging = true;
        // A drag that belongs to another component takes the finger over: the pressed trigger gets
        // its PointerUp, and clearing the press keeps release() from clicking.
        if (t.press.get() != drag) {
            if (auto* trig = dynamic_cast<EventTrigger*>(t.press.get()))
                trig->fire(PointerEventType::PointerUp,
                           eventData(t.id, to, t.pressPosition, {0, 0}));
            t.press = nullptr;
        }
        // Stops run() from coasting the view while the finger moves it.
        if (auto* sv = dynamic_cast<ScrollView*>(drag)) sv->m_dragging = true;
        if (auto* trig = dynamic_cast<EventTrigger*>(drag))
            trig->fire(PointerEventType::BeginDrag, eventData(t.id, to, t.pressPosition, delta));
    }
    // Enabled is checked again because events were fired after the node was looked up. A resting
    // finger sends no Drag events.
    if (delta == Vec2(0, 0) || !drag->isActiveAndEnabled()) return;
    if (auto* s = dynamic_cast<Slider*>(drag)) setSliderFrom(*s, dn, to);
    if (auto* sv = dynamic_cast<ScrollView*>(drag)) sv->dragged(delta, f.dt, dn.k.x, dn.screen);
    if (auto* trig = dynamic_cast<EventTrigger*>(drag))
        trig->fire(PointerEventType::Drag, eventData(t.id, to, t.pressPosition, delta));
}

void PointerDispatch::release(const Frame& f, Track& t, Vec2 at) {
    t.down = false;
    if (t.overlay) {
        // The overlay state is copied and cleared before the callback runs, so the track no longer
        // refers to an overlay that the callback may close.
        OverlayId id = t.overlay;
        int b = t.overlayButton;
        t.overlay = 0;
        t.overlayButton = -1;
        f.overlays.setHeld(id, -1);
        const auto* o = placedById(f.placed, id);
        OverlayContent* content = f.overlays.find(id);
        // The button index came from the press, and the content may have changed since, so it is
        // checked against the current button list.
        if (b < 0 || !o || !content || static_cast<std::size_t>(b) >= content->buttons.size())
            return;
        if (!o->buttons[static_cast<std::size_t>(b)].contains(at)) return;
        // The callback may close its own overlay.
        std::function<void()> call = content->buttons[static_cast<std::size_t>(b)].onClick;
        std::string hook =
            "overlay button \"" + content->buttons[static_cast<std::size_t>(b)].label + "\"";
        if (!call) return;
        try {
            call();
        } catch (...) {
            // Catching here lets the remaining fingers be handled even when one callback throws.
            f.engine.reportFault(nullptr, hook.c_str(), std::current_exception());
        }
        return;
    }
    int pn = liveNode(f.layout, t.press);
    bool inside = pn >= 0 && f.layout.nodes()[static_cast<std::size_t>(pn)].screen.contains(at);
    Component* pressed = pn >= 0 ? t.press.get() : nullptr;
    if (auto* trig = dynamic_cast<EventTrigger*>(pressed)) {
        // PointerUp comes before PointerClick, and EndDrag follows both. PointerUp is sent even
        // when the finger lifts outside the trigger.
        trig->fire(PointerEventType::PointerUp, eventData(t.id, at, t.pressPosition, {0, 0}));
        // A press that became a drag of the same trigger is no click.
        if (inside && !t.dragging)
            trig->fire(PointerEventType::PointerClick,
                       eventData(t.id, at, t.pressPosition, {0, 0}));
    } else if (inside) {
        if (auto* b = dynamic_cast<Button*>(pressed); b && b->interactable)
            b->click();
        else if (auto* tg = dynamic_cast<Toggle*>(pressed); tg && tg->interactable)
            tg->flip();
    }
    if (t.dragging && liveNode(f.layout, t.drag) >= 0) {
        if (auto* trig = dynamic_cast<EventTrigger*>(t.drag.get()))
            trig->fire(PointerEventType::EndDrag, eventData(t.id, at, t.pressPosition, {0, 0}));
        if (auto* sv = dynamic_cast<ScrollView*>(t.drag.get())) sv->m_dragging = false;
    }
    t.press = nullptr;
    t.drag = nullptr;
    t.dragging = false;
}

// Rebuilds the looks from nothing each frame: everything marked last time is cleared first, so a
// widget whose finger has left does not stay held.
void PointerDispatch::updateLooks(const Frame& f, const Input& input) {
    for (const auto& ref : m_looks) {
        if (Selectable* s = ref.get()) {
            s->m_held = false;
            s->m_hovered = false;
        }
    }
    m_looks.clear();
    auto hold = [&](Selectable* s) {
        s->m_held = true;
        m_looks.emplace_back(s);
    };
    for (const Track& t : m_tracks) {
        if (!t.down) continue;
        if (auto* s = dynamic_cast<Selectable*>(t.press.get());
            s && liveNode(f.layout, t.press) >= 0) {
            hold(s);
            continue;
        }
        // Only a finger without a press, drag or overlay counts as free. This lets a thumb slide
        // from one control button straight onto its neighbour without lifting.
        if (t.press || t.dragging || t.overlay || overlayAt(f.placed, t.lastPosition) >= 0)
            continue;
        // A free finger resting on a driving control holds it.
        int hit = f.layout.hit(t.lastPosition);
        if (hit < 0) continue;
        auto* b = dynamic_cast<Button*>(targetsFrom(f.layout, hit).press);
        if (b && !b->control.empty()) hold(b);
    }
    const Input::Pointer* mouse = input.pointer(0);
    // Hover needs the button up and no overlay under the mouse. It uses the press target, so a
    // switched-off button is not marked.
    if (mouse && !mouse->down && overlayAt(f.placed, mouse->position) < 0) {
        int hit = f.layout.hit(mouse->position);
        if (hit >= 0) {
            if (auto* s = dynamic_cast<Selectable*>(targetsFrom(f.layout, hit).press)) {
                s->m_hovered = true;
                m_looks.emplace_back(s);
            }
        }
    }
}

// Tells the input only about changes. Buttons sharing a control name are combined with OR, so the
// control stays held while one of them is held.
void PointerDispatch::updateControls(const UiLayout& layout, Input& input) {
    std::unordered_map<std::string, bool> want;
    for (const UiNode& n : layout.nodes()) {
        if (n.button && !n.button->control.empty()) want[n.button->control] |= n.button->isHeld();
    }
    // A control whose buttons have all left the layout must be let go here, since the loop below
    // visits only names still present.
    for (const auto& [name, held] : m_controls) {
        if (held && !want.contains(name)) input.setVirtualHeld(name, false);
    }
    for (const auto& [name, held] : want) {
        auto it = m_controls.find(name);
        bool was = it != m_controls.end() && it->second;
        if (was != held) input.setVirtualHeld(name, held);
    }
    m_controls = std::move(want);
}

// Drops the presses without firing events. Emptying m_controls makes the next updateControls()
// treat every control as not held, so one that is held then is reported anew.
void PointerDispatch::cancelAll(Input& input) {
    for (Track& t : m_tracks) {
        t.press = nullptr;
        t.drag = nullptr;
        t.dragging = false;
        t.overlay = 0;
        t.overlayButton = -1;
    }
    for (const auto& ref : m_looks) {
        if (Selectable* s = ref.get()) {
            s->m_held = false;
            s->m_hovered = false;
        }
    }
    m_looks.clear();
    for (const auto& [name, held] : m_controls)
        if (held) input.setVirtualHeld(name, false);
    m_controls.clear();
}

}  // namespace engine
