#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/overlay.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/ui_layout.h"

namespace engine {

class Engine;
class Input;
class Selectable;

// Turns the frame's fingers into widget events: presses, clicks on release, drags, held
// buttons and on-screen controls. Overlays get the fingers first.
class PointerDispatch {
  public:
    // A pressed finger starts a drag once it has moved this far (reference pixels).
    static constexpr float kDragThreshold = 10;

    void run(Engine& engine, Input& input, const UiLayout& layout, OverlayLayer& overlays,
             float realDt);
    // Forgets every press and lets go of the controls (the scene is being replaced). Fingers
    // that stay down reach nothing until they lift.
    void cancelAll(Input& input);

  private:
    struct Track {
        int id = 0;
        bool down = false;
        bool edgeSeen = false;  // this frame's press/release flags were handled already
        Vec2 pressPosition{0, 0};
        Vec2 lastPosition{0, 0};
        Ref<Component> press;  // the button, toggle, slider or trigger the finger pressed
        Ref<Component> drag;   // what a drag of this finger moves
        bool dragging = false;
        OverlayId overlay = 0;
        int overlayButton = -1;
    };

    struct Frame {
        Engine& engine;
        const UiLayout& layout;
        OverlayLayer& overlays;
        const std::vector<OverlayLayer::Placed>& placed;
        float dt;
    };

    void press(const Frame& f, Track& t, Vec2 at);
    void move(const Frame& f, Track& t, Vec2 to);
    void release(const Frame& f, Track& t, Vec2 at);
    void cancelPress(const Frame& f, Track& t);
    void updateLooks(const Frame& f, const Input& input);
    void updateControls(const UiLayout& layout, Input& input);

    std::vector<Track> m_tracks;
    std::vector<Ref<Selectable>> m_looks;  // selectables whose held/hovered state we set
    std::unordered_map<std::string, bool> m_controls;
};

}  // namespace engine
