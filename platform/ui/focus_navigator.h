#pragma once

#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/overlay.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/ui_layout.h"

namespace engine {

class Component;
class GameObject;
class Input;
class MenuScope;
class UiPainter;

// Menus without a pointer: the focus of the keyboard and a game controller. The top dialog of
// the overlay layer (terms, consent, ad screens) takes the focus first; otherwise the topmost
// shown MenuScope does, unless something drawn over it covers the whole screen (the loading
// panel), which leaves nothing to press. The focus is drawn as a ring once a key or the
// controller moved or pressed, and hidden again when a finger or the mouse presses.
class FocusNavigator {
  public:
    // Seconds a held direction waits before it repeats, and then between repeats (real time).
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatPeriod = 0.15f;
    // How far the stick must lean to count as a direction.
    static constexpr float kStickThreshold = 0.5f;

    // Runs after the pointers' dispatch, in the frame's input step.
    void run(Input& input, const UiLayout& layout, OverlayLayer& overlays, float realDt);
    void paint(UiPainter& p, const UiLayout& layout, const OverlayLayer& overlays) const;

    // The focused widget (a button, toggle or slider), or null while the focus is on an
    // overlay's button or nowhere.
    Component* focused() const { return m_focus.get(); }
    // The focused overlay button, as (overlay, button index).
    std::optional<std::pair<OverlayId, int>> focusedOverlayButton() const;
    bool visible() const { return m_visible; }

  private:
    enum class Direction { None, Up, Down, Left, Right };
    struct Candidate {
        ScreenRect rect;
        int node = -1;    // widgets
        int button = -1;  // overlay buttons
    };
    struct Scope {
        const GameObject* object = nullptr;  // the MenuScope's object
        OverlayId overlay = 0;
        MenuScope* menu = nullptr;
        std::vector<Candidate> candidates;
        int first = 0;  // the candidate focused when the scope comes up
    };

    Direction readDirection(const Input& input, float realDt);
    Scope findScope(const UiLayout& layout, const std::vector<OverlayLayer::Placed>& placed,
                    OverlayLayer& overlays) const;
    int focusIndex(const Scope& s, const UiLayout& layout) const;
    void focusOn(const Scope& s, int index, const UiLayout& layout);
    void move(const Scope& s, int from, Direction d, const UiLayout& layout);
    void press(const Scope& s, int index, const UiLayout& layout, OverlayLayer& overlays);
    std::optional<ScreenRect> focusRect(const UiLayout& layout, const OverlayLayer& overlays) const;

    Ref<Component> m_focus;
    OverlayId m_overlay = 0;
    int m_overlayButton = -1;
    const GameObject* m_scopeObject = nullptr;
    bool m_visible = false;
    bool m_moved = false;        // the player moved the focus since the scope came up
    bool m_confirmHeld = false;  // the controller's A, to see its presses
    Direction m_held = Direction::None;
    float m_heldFor = 0;
    float m_nextRepeat = 0;
};

}  // namespace engine
