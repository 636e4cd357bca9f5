#pragma once

#include <cstdint>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace engine {

class Button;
class Component;
class EventTrigger;
class GameObject;
class RectTransform;
class Scene;
class ScrollView;
class Selectable;
class Slider;
class Toggle;
class UiElement;

// The reference screen scaled to the window: `scale` window pixels per reference pixel, and
// the reference size the window shows (720 high when matching height; wider windows show
// more reference pixels across).
struct CanvasSize {
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vec2 pixels{kReferenceWidth, kReferenceHeight};
    float scale = 1;
    Vec2 reference{kReferenceWidth, kReferenceHeight};

    // `match` 0 scales by width, 1 by height, values between blend the two logarithmically.
    static CanvasSize of(Vec2 windowPixels, float match);
};

// One shown screen object of this frame, in drawing order.
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null: the object fills its parent's rectangle
    int parent = -1;                // index of the nearest parent node
    Vec2 size{0, 0};                // reference pixels, before scaling
    Vec2 pivot{0, 0};               // the pivot in the node's own reference pixels
    Vec2 origin{0, 0};              // window position of the rectangle's own (0, 0)
    Vec2 k{1, 1};                   // window pixels per reference pixel of this node
    ScreenRect screen;
    ScreenRect clip;  // where it is drawn and may be hit
    std::uint32_t firstElement = 0;
    std::uint32_t elementCount = 0;
    bool catches = false;  // some widget of it stops pointers
    Selectable* selectable = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    ScrollView* scroll = nullptr;
    EventTrigger* trigger = nullptr;
};

// Lays the shown screen objects out for one window size. The pointers it holds are valid for
// the frame it was built in (destruction waits for the end of the frame).
//
// Which objects are screen objects, their widgets and their parents are kept between builds
// and worked out again only when the scene's structure version moves (objects or components
// added, destroyed, shown, hidden, enabled, disabled or re-parented, a new scene), so a frame
// costs as much as the screen objects, not the whole scene. Rectangles, scales and whether a
// widget stops pointers are worked out on every build.
class UiLayout {
  public:
    void build(Scene& scene, const CanvasSize& canvas);

    const CanvasSize& canvas() const { return m_canvas; }
    const std::vector<UiNode>& nodes() const { return m_nodes; }
    std::span<UiElement* const> elements(const UiNode& n) const {
        return {m_elements.data() + n.firstElement, n.elementCount};
    }
    // The topmost node under `p` that stops pointers, or -1.
    int hit(Vec2 p) const;
    // The node of `object` in this layout, or -1.
    int find(const GameObject& object) const;

  private:
    // What a component class is to the layout, worked out once per class: each walk meets
    // every component of the scene, and most of them are not screen widgets.
    enum Role : std::uint8_t {
        kRect = 1,
        kElement = 2,
        kSelectable = 4,
        kButton = 8,
        kToggle = 16,
        kSlider = 32,
        kScroll = 64,
        kTrigger = 128,
    };
    std::uint8_t roleOf(const Component& c);

    struct Frame {
        Vec2 origin;
        Vec2 k;
        Vec2 size;
    };
    // The walk over the scene: which objects are nodes, their widgets and parent nodes.
    void collect(Scene& scene);
    void addNode(GameObject& object, RectTransform* rect, std::uint32_t firstElement);
    // The node's rectangle for this frame; its parent node is placed already.
    void place(UiNode& node);
    void mirrorTransform(UiNode& node, Vec2 pivotInParent, const Frame& frame);

    CanvasSize m_canvas;
    std::vector<UiNode> m_nodes;
    std::vector<UiElement*> m_elements;
    std::unordered_map<const GameObject*, int> m_nodeOf;
    std::unordered_map<const std::type_info*, std::uint8_t> m_roles;
    const std::type_info* m_lastType = nullptr;
    std::uint8_t m_lastRole = 0;
    const Scene* m_scene = nullptr;  // the scene the nodes were collected from
    std::uint64_t m_structureVersion = 0;
};

}  // namespace engine
