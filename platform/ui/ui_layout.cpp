/*
 * Turns the scene's shown objects into a flat list of nodes with window rectangles, which hit and
 * find then search. build runs collect only for another scene or structure version, but places
 * every node each time. collect lists parents before children, and place relies on that order,
 * since a node takes its frame and clip from its parent's finished node. A node's widgets are one
 * unbroken range of m_elements, so the components of an object must arrive together.
 */
#include "platform/ui/ui_layout.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace engine {

CanvasSize CanvasSize::of(Vec2 windowPixels, float match) {
    CanvasSize c;
    // At least one pixel each way keeps the logarithms finite and the scale above zero for the
    // division below.
    c.pixels = {std::max(1.0f, windowPixels.x), std::max(1.0f, windowPixels.y)};
    float m = std::clamp(match, 0.0f, 1.0f);
    float byWidth = std::log2(c.pixels.x / kReferenceWidth);
    float byHeight = std::log2(c.pixels.y / kReferenceHeight);
    // Blending exponents gives the geometric mean at 0.5: a 2560 by 720 window has byWidth 1 and
    // byHeight 0, so the scale is 2^0.5, about 1.41. With match 1 the scale is 1 and the reference
    // is 2560 by 720.
    c.scale = std::exp2(byWidth + (byHeight - byWidth) * m);
    c.reference = c.pixels / c.scale;
    return c;
}

std::uint8_t UiLayout::roleOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    // Neighbouring components of one class skip the map lookup.
    if (type == m_lastType) return m_lastRole;
    m_lastType = type;
    auto it = m_roles.find(type);
    if (it != m_roles.end()) return m_lastRole = it->second;
    std::uint8_t role = 0;
    if (dynamic_cast<const RectTransform*>(&c)) role |= kRect;
    if (dynamic_cast<const UiElement*>(&c)) role |= kElement;
    if (dynamic_cast<const Selectable*>(&c)) role |= kSelectable;
    if (dynamic_cast<const Button*>(&c)) role |= kButton;
    if (dynamic_cast<const Toggle*>(&c)) role |= kToggle;
    if (dynamic_cast<const Slider*>(&c)) role |= kSlider;
    if (dynamic_cast<const ScrollView*>(&c)) role |= kScroll;
    if (dynamic_cast<const EventTrigger*>(&c)) role |= kTrigger;
    m_roles.emplace(type, role);
    return m_lastRole = role;
}

void UiLayout::build(Scene& scene, const CanvasSize& canvas) {
    m_canvas = canvas;
    if (&scene != m_scene || scene.structureVersion() != m_structureVersion) collect(scene);
    for (UiNode& node : m_nodes) place(node);
}

void UiLayout::collect(Scene& scene) {
    m_nodes.clear();
    m_elements.clear();
    m_nodeOf.clear();
    // The scene's own list of the shown objects' components, in scene order: parents come
    // before their children, and an object's components lie together.
    GameObject* current = nullptr;
    RectTransform* rect = nullptr;
    std::uint32_t first = 0;
    auto flush = [&] {
        // An object becomes a node if it has an enabled RectTransform or added at least one widget
        // since `first`; others leave no trace in the list.
        if (current && (rect || m_elements.size() > first)) addNode(*current, rect, first);
    };
    for (Component* c : scene.order()) {
        std::uint8_t role = roleOf(*c);
        if (!role) continue;
        GameObject* object = &c->gameObject();
        if (object != current) {
            flush();
            current = object;
            rect = nullptr;
            first = static_cast<std::uint32_t>(m_elements.size());
        }
        if (!c->isActiveAndEnabled() || object->pendingDestroy()) continue;
        if (!rect && (role & kRect)) rect = static_cast<RectTransform*>(c);
        if (role & kElement) m_elements.push_back(static_cast<UiElement*>(c));
    }
    flush();
    // Read after the walk: order() may rebuild the scene's list, which does not move it.
    m_scene = &scene;
    m_structureVersion = scene.structureVersion();
}

void UiLayout::addNode(GameObject& object, RectTransform* rect, std::uint32_t first) {
    int parent = -1;
    // Climbs past ancestors that are not nodes, so a plain grouping object does not cut its
    // children off from the rectangle above it.
    for (GameObject* p = object.parent(); p && parent < 0; p = p->parent()) {
        auto it = m_nodeOf.find(p);
        if (it != m_nodeOf.end()) parent = it->second;
    }
    UiNode node;
    node.object = &object;
    node.rect = rect;
    node.parent = parent;
    node.firstElement = first;
    node.elementCount = static_cast<std::uint32_t>(m_elements.size()) - first;
    for (UiElement* e : elements(node)) {
        std::uint8_t role = roleOf(*e);
        // The first widget of each kind wins when an object has several.
        if (!node.selectable && (role & kSelectable)) node.selectable = static_cast<Selectable*>(e);
        if (!node.button && (role & kButton)) node.button = static_cast<Button*>(e);
        if (!node.toggle && (role & kToggle)) node.toggle = static_cast<Toggle*>(e);
        if (!node.slider && (role & kSlider)) node.slider = static_cast<Slider*>(e);
        if (!node.scroll && (role & kScroll)) node.scroll = static_cast<ScrollView*>(e);
        if (!node.trigger && (role & kTrigger)) node.trigger = static_cast<EventTrigger*>(e);
    }
    m_nodeOf.emplace(&object, static_cast<int>(m_nodes.size()));
    m_nodes.push_back(node);
}

void UiLayout::place(UiNode& node) {
    Frame frame{{0, 0}, {m_canvas.scale, m_canvas.scale}, m_canvas.reference};
    ScreenRect clip{0, 0, m_canvas.pixels.x, m_canvas.pixels.y};
    if (node.parent >= 0) {
        const UiNode& p = m_nodes[static_cast<std::size_t>(node.parent)];
        frame = {p.origin, p.k, p.size};
        // A scroll view cuts its children to its own rectangle; its own node keeps the wider clip
        // it inherited.
        clip = p.scroll ? p.clip.intersect(p.screen) : p.clip;
    }
    node.clip = clip;
    if (RectTransform* rect = node.rect) {
        Vec2 a0 = frame.size * rect->anchorMin;
        Vec2 a1 = frame.size * rect->anchorMax;
        // The size is added to the span between the anchors. In a 1280 by 720 parent, anchors 0
        // and 1 with size -20 give 1260 by 700; equal anchors give just `size`. A negative result
        // becomes zero.
        node.size = glm::max(a1 - a0 + rect->size, Vec2(0, 0));
        node.pivot = node.size * rect->pivot;
        Vec2 pivotInParent = a0 + (a1 - a0) * rect->pivot + rect->position;
        Vec3 s3 = node.object->transform().localScale();
        Vec2 s{s3.x, s3.y};
        // Scaling happens about the pivot. A 200 by 100 node anchored and pivoted at the middle of
        // a 1280 by 720 parent starts at (540, 310); at object scale 2 it starts at (440, 260),
        // with its centre still at (640, 360).
        node.origin = frame.origin + frame.k * (pivotInParent - s * node.pivot);
        node.k = frame.k * s;
        mirrorTransform(node, pivotInParent, frame);
    } else {
        // Without a RectTransform the object's own scale is not applied.
        node.size = frame.size;
        node.origin = frame.origin;
        node.k = frame.k;
    }
    Vec2 far = node.origin + node.k * node.size;
    // A negative scale puts the far corner left of or above the origin, so the corners are sorted.
    node.screen = {std::min(node.origin.x, far.x), std::min(node.origin.y, far.y),
                   std::max(node.origin.x, far.x), std::max(node.origin.y, far.y)};
    if (node.rect) {
        node.rect->m_screen = node.screen;
        node.rect->m_rectSize = node.size;
    }
    // A widget's own fields say whether it stops pointers (an image's raycast target, a
    // slider's interactable), and they change without the scene's structure changing.
    node.catches = false;
    for (UiElement* e : elements(node)) node.catches = node.catches || e->catchesPointer();
}

// Writes the rectangle's place back to the object's Transform in units, with y turned from down to
// up and z kept. It needs the parent node's pivot, so the parent must be placed first.
void UiLayout::mirrorTransform(UiNode& node, Vec2 pivotInParent, const Frame& frame) {
    Vec2 from;
    const UiNode* p = node.parent >= 0 ? &m_nodes[static_cast<std::size_t>(node.parent)] : nullptr;
    if (p && p->rect && node.object->parent() == p->object) {
        from = p->pivot;  // relative to the parent rectangle's pivot
    } else {
        from = {0, frame.size.y};  // relative to the bottom-left of the rectangle it lies in
    }
    Vec2 d = (pivotInParent - from) / RectTransform::kReferencePixelsPerUnit;
    Transform& t = node.object->transform();
    Vec3 now = t.localPosition();
    Vec3 want{d.x, -d.y, now.z};
    // Leaves the Transform alone when nothing moved beyond rounding.
    if (std::abs(now.x - want.x) > 1e-6f || std::abs(now.y - want.y) > 1e-6f)
        t.setLocalPosition(want);
}

int UiLayout::hit(Vec2 p) const {
    // Later nodes are drawn on top, so the search runs backwards and the first match is the
    // topmost.
    for (int i = static_cast<int>(m_nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = m_nodes[static_cast<std::size_t>(i)];
        if (n.catches && n.screen.contains(p) && n.clip.contains(p)) return i;
    }
    return -1;
}

int UiLayout::find(const GameObject& object) const {
    auto it = m_nodeOf.find(&object);
    return it == m_nodeOf.end() ? -1 : it->second;
}

}  // namespace engine
