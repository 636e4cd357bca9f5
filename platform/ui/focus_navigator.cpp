/*
 * Moves a focus among the widgets of one menu or the buttons of one overlay, and turns keys and
 * controller input into clicks, toggles and slider steps. Each `run` reads the input, rebuilds the
 * scope with its candidates, finds the old focus among them or places it anew, and only then moves
 * or presses. Candidate indexes hold for that one call; between frames the focus is kept as a
 * component reference or as an overlay id with a button index. `paint` looks that focus up again
 * in the current layout to draw the ring.
 */
#include "platform/ui/focus_navigator.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/menu_scope.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_painter.h"

namespace engine {

namespace {

constexpr Color kRingColor{1, 0.82f, 0.23f, 1};
constexpr float kRingThickness = 5;  // reference pixels
constexpr float kSliderSteps = 10;   // presses from one end of a slider to the other

using B = Input::Button;

bool anyKeyPressed(const Input& input, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (input.keyPressed(k)) return true;
    return false;
}

// Whether node `i` lies inside node `ancestor`.
bool inside(const UiLayout& layout, int i, int ancestor) {
    // Climbs the parent links until they turn negative at a root. A node counts as inside itself,
    // because the first step compares `i`.
    for (int n = i; n >= 0; n = layout.nodes()[static_cast<std::size_t>(n)].parent)
        if (n == ancestor) return true;
    return false;
}

// Nearest scroll view above node `i`, or -1. The climb starts at the parent, so a scroll view is
// not its own ancestor.
int scrollAncestor(const UiLayout& layout, int i) {
    for (int n = layout.nodes()[static_cast<std::size_t>(i)].parent; n >= 0;
         n = layout.nodes()[static_cast<std::size_t>(n)].parent)
        if (layout.nodes()[static_cast<std::size_t>(n)].scroll) return n;
    return -1;
}

// A node that lets pointers through does not count, however large it is, since the widgets under
// it can still be pressed.
bool coversScreen(const UiNode& n, const CanvasSize& canvas) {
    return n.catches && n.screen.x0 <= 0 && n.screen.y0 <= 0 && n.screen.x1 >= canvas.pixels.x &&
           n.screen.y1 >= canvas.pixels.y;
}

// What the focus can rest on: buttons that are not driving controls, toggles, and sliders the
// player may move.
bool focusable(const UiNode& n) {
    // The button decides alone when there is one: a disabled button is not focusable even if its
    // node also has a toggle or slider.
    if (n.button)
        return n.button->interactable && n.button->isActiveAndEnabled() &&
               n.button->control.empty();
    if (n.toggle) return n.toggle->interactable && n.toggle->isActiveAndEnabled();
    return n.slider && n.slider->interactable && n.slider->isActiveAndEnabled();
}

}  // namespace

std::optional<std::pair<OverlayId, int>> FocusNavigator::focusedOverlayButton() const {
    if (m_overlay == 0 || m_overlayButton < 0) return std::nullopt;
    return std::pair{m_overlay, m_overlayButton};
}

FocusNavigator::Direction FocusNavigator::readDirection(const Input& input, float realDt) {
    struct Way {
        Direction direction;
        const char* key;
        B pad;
        bool stick;
    };
    // Without a controller the stick reads as centred. Negative y means up, as the table below
    // shows.
    float x = input.controllerConnected() ? input.controllerAxis(Input::Axis::LeftX) : 0;
    float y = input.controllerConnected() ? input.controllerAxis(Input::Axis::LeftY) : 0;
    const Way ways[] = {
        {Direction::Up, "Up", B::DPadUp, y < -kStickThreshold},
        {Direction::Down, "Down", B::DPadDown, y > kStickThreshold},
        {Direction::Left, "Left", B::DPadLeft, x < -kStickThreshold},
        {Direction::Right, "Right", B::DPadRight, x > kStickThreshold},
    };
    Direction now = Direction::None;
    bool fresh = false;  // pressed again this frame, however briefly it was let go
    for (const Way& w : ways) {
        // A key pressed this frame wins over anything held and ends the search. Otherwise the
        // first held entry in table order wins, so a stick pushed diagonally up and right gives
        // Up.
        if (input.keyPressed(w.key)) {
            now = w.direction;
            fresh = true;
            break;
        }
        if (now == Direction::None &&
            (input.keyHeld(w.key) || input.controllerButton(w.pad) || w.stick))
            now = w.direction;
    }
    // Forgetting the held direction makes the next press count as new, so it steps at once instead
    // of waiting for a repeat.
    if (now == Direction::None) {
        m_held = Direction::None;
        return now;
    }
    // A change of direction also steps at once and restarts the long delay.
    if (fresh || now != m_held) {
        m_held = now;
        m_heldFor = 0;
        m_nextRepeat = kRepeatDelay;
        return now;
    }
    m_heldFor += realDt;
    if (m_heldFor < m_nextRepeat) return Direction::None;
    // The threshold advances while the timer runs on, so a late frame does not shift later
    // repeats: a step taken at 0.43 is still followed by one due at 0.55.
    m_nextRepeat += kRepeatPeriod;
    return now;
}

// Decides what the focus may move among this frame: the topmost full-screen overlay, else the last
// active `MenuScope` in node order, else nothing. An empty result without overlay or menu makes
// `run` drop the focus.
FocusNavigator::Scope FocusNavigator::findScope(const UiLayout& layout,
                                                const std::vector<OverlayLayer::Placed>& placed,
                                                OverlayLayer& overlays) const {
    Scope s;
    // `place` lists overlays from bottom to top, so the walk goes backwards. Boxes are skipped and
    // leave the focus to what lies under them.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (!it->fullScreen) continue;
        s.overlay = it->id;
        const OverlayContent* content = overlays.find(it->id);
        bool ad = content && content->layer == OverlayLayerKind::FullScreenAd;
        for (std::size_t b = 0; b < it->buttons.size(); ++b) {
            // Hidden buttons have empty rectangles. The candidate still stores `b`, the index in
            // the overlay's full button list, because `press` uses it there.
            if (it->buttons[b].empty()) continue;
            // The answer a dialog asks for (Accept, Save) is the last of its bottom row; an
            // ad's is its close button.
            const OverlayButton* button = content ? &content->buttons[b] : nullptr;
            // Each match overwrites the previous one, so the last match stays. With no match
            // `first` remains 0, the first candidate.
            if (button && (ad ? button->corner : button->row == 0 && !button->corner))
                s.first = static_cast<int>(s.candidates.size());
            s.candidates.push_back({it->buttons[b], -1, static_cast<int>(b)});
        }
        return s;  // a full-screen overlay takes every press, focusable or not
    }
    const auto& nodes = layout.nodes();
    int top = -1;
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0 && top < 0; --i) {
        if (auto* m = nodes[static_cast<std::size_t>(i)].object->getComponent<MenuScope>();
            m && m->isActiveAndEnabled()) {
            top = i;
            s.menu = m;
            s.object = nodes[static_cast<std::size_t>(i)].object;
        }
    }
    if (top < 0) return s;
    // Only nodes after the menu can be drawn over it. Its own descendants are left out, or a
    // dialog's full-screen backdrop would block the dialog itself.
    for (std::size_t i = static_cast<std::size_t>(top) + 1; i < nodes.size(); ++i) {
        if (!inside(layout, static_cast<int>(i), top) && coversScreen(nodes[i], layout.canvas()))
            return {};
    }
    for (std::size_t i = static_cast<std::size_t>(top); i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        if (!inside(layout, static_cast<int>(i), top) || !focusable(n)) continue;
        // Widgets scrolled out of a view can be reached: focusing one scrolls it in.
        if (n.screen.intersect(n.clip).empty() && scrollAncestor(layout, static_cast<int>(i)) < 0)
            continue;
        // If the menu's `first` is unset or not focusable now, this never matches and `first`
        // stays 0, the first widget in node order.
        if (s.menu->first.get() && n.object == &s.menu->first->gameObject())
            s.first = static_cast<int>(s.candidates.size());
        s.candidates.push_back({n.screen, static_cast<int>(i), -1});
    }
    return s;
}

// Finds the remembered focus by identity, not by its old index, as candidates come and go between
// frames. Returns -1 when it has gone or the scope has changed to another overlay.
int FocusNavigator::focusIndex(const Scope& s, const UiLayout& layout) const {
    for (std::size_t i = 0; i < s.candidates.size(); ++i) {
        const Candidate& c = s.candidates[i];
        if (c.button >= 0 && s.overlay == m_overlay && c.button == m_overlayButton)
            return static_cast<int>(i);
        if (c.node >= 0 && m_focus.get() &&
            layout.nodes()[static_cast<std::size_t>(c.node)].object == &m_focus->gameObject())
            return static_cast<int>(i);
    }
    return -1;
}

// Clears both kinds of focus before setting one, so a widget and an overlay button are never
// focused together. A negative index leaves nothing focused but still records the overlay.
void FocusNavigator::focusOn(const Scope& s, int index, const UiLayout& layout) {
    m_focus = nullptr;
    m_overlay = s.overlay;
    m_overlayButton = -1;
    if (index < 0) return;
    const Candidate& c = s.candidates[static_cast<std::size_t>(index)];
    if (c.button >= 0) {
        m_overlayButton = c.button;
        return;
    }
    const UiNode& n = layout.nodes()[static_cast<std::size_t>(c.node)];
    if (n.selectable)
        m_focus = Ref<Component>(static_cast<Component*>(n.selectable));
    else
        m_focus = Ref<Component>(static_cast<Component*>(n.slider));
    // Bring it into its scroll view's middle, as a swipe to it would.
    int view = scrollAncestor(layout, c.node);
    if (view < 0) return;
    const UiNode& v = layout.nodes()[static_cast<std::size_t>(view)];
    // How far the content has to travel: a widget centred at y 900 in a view centred at y 400
    // gives -500.
    Vec2 delta = v.screen.centre() - n.screen.centre();
    v.scroll->scrollBy(delta, std::abs(n.k.x), v.screen);
}

// Steps to the best candidate in direction `d`, splitting the way to each into a part along the
// direction and a part across it. Screen y grows downwards, so Up negates it.
void FocusNavigator::move(const Scope& s, int from, Direction d, const UiLayout& layout) {
    const ScreenRect& here = s.candidates[static_cast<std::size_t>(from)].rect;
    Vec2 origin = here.centre();
    bool vertical = d == Direction::Up || d == Direction::Down;
    int best = -1;
    int bestTier = 3;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < s.candidates.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        Vec2 delta = s.candidates[i].rect.centre() - origin;
        float along = 0, across = 0;
        switch (d) {
            case Direction::Up:
                along = -delta.y, across = delta.x;
                break;
            case Direction::Down:
                along = delta.y, across = delta.x;
                break;
            case Direction::Left:
                along = -delta.x, across = delta.y;
                break;
            case Direction::Right:
                along = delta.x, across = delta.y;
                break;
            case Direction::None:
                return;
        }
        // Drops candidates behind or level with the focus, less than one pixel forward.
        if (along < 1) continue;
        // Side by side with the focused widget (the same row, or the column under a wide
        // slider) beats within 45 degrees of the direction, which beats anything further to
        // the side; among equals, straight ahead beats nearer but off to the side.
        const ScreenRect& r = s.candidates[i].rect;
        bool besides =
            vertical ? r.x0 < here.x1 && here.x0 < r.x1 : r.y0 < here.y1 && here.y0 < r.y1;
        // Tier 0 needs overlapping extents. Without overlap, 50 across and 80 along is tier 1,
        // while 90 across and 80 along is tier 2.
        int tier = besides ? 0 : (std::abs(across) <= along ? 1 : 2);
        // Sideways distance costs double: 100 along and 30 across scores 160 and loses to 120
        // straight ahead, if both are in the same tier.
        float score = along + 2 * std::abs(across);
        // The comparison is strict, so on a full tie the earlier candidate stays.
        if (tier < bestTier || (tier == bestTier && score < bestScore)) {
            bestScore = score;
            bestTier = tier;
            best = static_cast<int>(i);
        }
    }
    // With nothing in that direction the focus stays where it is; it does not wrap round.
    if (best >= 0) focusOn(s, best, layout);
}

// Activates the candidate the way a click would. Sliders have no press, so confirming on one does
// nothing.
void FocusNavigator::press(const Scope& s, int index, const UiLayout& layout,
                           OverlayLayer& overlays) {
    const Candidate& c = s.candidates[static_cast<std::size_t>(index)];
    if (c.button >= 0) {
        OverlayContent* content = overlays.find(s.overlay);
        if (!content || static_cast<std::size_t>(c.button) >= content->buttons.size()) return;
        // A copy: the click may close the overlay and free its buttons.
        std::function<void()> onClick =
            content->buttons[static_cast<std::size_t>(c.button)].onClick;
        if (onClick) onClick();
        return;
    }
    const UiNode& n = layout.nodes()[static_cast<std::size_t>(c.node)];
    if (n.button)
        n.button->click();
    else if (n.toggle)
        n.toggle->flip();
}

void FocusNavigator::run(Input& input, const UiLayout& layout, OverlayLayer& overlays,
                         float realDt) {
    // Comes before the keys are handled: when a finger and a key are pressed in the same frame,
    // the ring ends up visible.
    for (const Input::Pointer& p : input.pointers())
        if (p.pressedThisFrame) m_visible = false;

    // Directions and confirm are read even when no menu is up, to keep the held state current. A
    // controller button already down when a menu opens is then no new press in it.
    Direction d = readDirection(input, realDt);
    bool padConfirm = input.controllerButton(B::South);
    // `keyPressed` reports fresh presses, but the controller button reads as down for as long as
    // it is held, so its press is found by comparing with the last frame.
    bool confirm =
        anyKeyPressed(input, {"Return", "Keypad Enter"}) || (padConfirm && !m_confirmHeld);
    m_confirmHeld = padConfirm;
    bool back = input.keyPressed("Escape");

    Scope s = findScope(layout, overlays.place(layout.canvas()), overlays);
    // A menu without focusable widgets passes this test, so its back button still works.
    if (s.candidates.empty() && !s.menu && s.overlay == 0) {
        m_focus = nullptr;
        m_overlayButton = -1;
        m_overlay = 0;
        m_scopeObject = nullptr;
        return;
    }
    int at = focusIndex(s, layout);
    // Until the player moves, the focus follows the scope's first widget, which may show up
    // late (an ad's close button after its count).
    if (at < 0 || s.object != m_scopeObject || (!m_moved && at != s.first)) {
        // A new scope or a vanished widget starts over. When only the first widget changed, the
        // flag is false already, and the focus just follows.
        if (at < 0 || s.object != m_scopeObject) m_moved = false;
        m_scopeObject = s.object;
        at = s.candidates.empty() ? -1 : s.first;
        focusOn(s, at, layout);
    }
    if (d != Direction::None || confirm) m_visible = true;

    if (d != Direction::None && at >= 0) {
        const Candidate& c = s.candidates[static_cast<std::size_t>(at)];
        Slider* slider =
            c.node >= 0 ? layout.nodes()[static_cast<std::size_t>(c.node)].slider : nullptr;
        // Left and right change a focused slider's value, so only up and down leave it.
        if (slider && (d == Direction::Left || d == Direction::Right)) {
            // A range of 0 to 1 steps by 0.1. With whole numbers, 0 to 5 would step by 0.5 and is
            // raised to 1; `copysign` keeps the step negative when the maximum is below the
            // minimum.
            float step = (slider->maxValue - slider->minValue) / kSliderSteps;
            if (slider->wholeNumbers) step = std::copysign(std::max(1.0f, std::abs(step)), step);
            slider->setValue(slider->value() + (d == Direction::Right ? step : -step));
        } else {
            move(s, at, d, layout);
        }
        m_moved = true;
    } else if (confirm && at >= 0) {
        press(s, at, layout, overlays);
    }
    // `menu` is null while a full-screen overlay holds the scope, so Escape does not reach a menu
    // behind a dialog.
    if (back && s.menu && s.menu->back.get()) {
        Button& b = *s.menu->back;
        if (b.isActiveAndEnabled() && b.interactable) {
            // The press is the menu's: a component that also answers the back key (the level
            // driver's pause) must not act on it in the same frame.
            input.takePress("Escape");
            b.click();
        }
    }
}

// Worked out from the current layout on each call, so the ring follows scrolling and resizing.
// Empty when the overlay, the component or its node is gone.
std::optional<ScreenRect> FocusNavigator::focusRect(const UiLayout& layout,
                                                    const OverlayLayer& overlays) const {
    if (m_overlayButton >= 0) {
        for (const auto& p : overlays.place(layout.canvas()))
            if (p.id == m_overlay && static_cast<std::size_t>(m_overlayButton) < p.buttons.size())
                return p.buttons[static_cast<std::size_t>(m_overlayButton)];
        return std::nullopt;
    }
    Component* c = m_focus.get();
    if (!c) return std::nullopt;
    int n = layout.find(c->gameObject());
    if (n < 0) return std::nullopt;
    return layout.nodes()[static_cast<std::size_t>(n)].screen;
}

void FocusNavigator::paint(UiPainter& p, const UiLayout& layout,
                           const OverlayLayer& overlays) const {
    if (!m_visible) return;
    std::optional<ScreenRect> r = focusRect(layout, overlays);
    if (!r) return;
    // Scales reference pixels to the screen: at scale 2 the ring stands 8 pixels off the widget
    // and is 10 thick.
    float k = layout.canvas().scale;
    float pad = 4 * k;
    ScreenRect ring{r->x0 - pad, r->y0 - pad, r->x1 + pad, r->y1 + pad};
    p.strokeRect(ring, kRingColor, kRingThickness * k, 14 * k);
}

}  // namespace engine
