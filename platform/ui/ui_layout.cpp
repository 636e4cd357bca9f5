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
    c.pixels = {std::max(1.0f, windowPixels.x), std::max(1.0f, windowPixels.y)};
    float m = std::clamp(match, 0.0f, 1.0f);
    float byWidth = std::log2(c.pixels.x / kReferenceWidth);
    float byHeight = std::log2(c.pixels.y / kReferenceHeight);
    c.scale = std::exp2(byWidth + (byHeight - byWidth) * m);
    c.reference = c.pixels / c.scale;
    return c;
}

void UiLayout::build(Scene& scene, const CanvasSize& canvas) {
    m_canvas = canvas;
    m_nodes.clear();
    m_elements.clear();
    Frame screen{{0, 0}, {canvas.scale, canvas.scale}, canvas.reference};
    ScreenRect all{0, 0, canvas.pixels.x, canvas.pixels.y};
    for (const auto& root : scene.roots()) {
        if (root->activeSelf() && !root->pendingDestroy()) visit(*root, -1, screen, all);
    }
}

void UiLayout::visit(GameObject& object, int parent, const Frame& frame, const ScreenRect& clip) {
    RectTransform* rect = nullptr;
    std::uint32_t first = static_cast<std::uint32_t>(m_elements.size());
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!rect) rect = dynamic_cast<RectTransform*>(c.get());
        if (auto* e = dynamic_cast<UiElement*>(c.get())) m_elements.push_back(e);
    }
    std::uint32_t count = static_cast<std::uint32_t>(m_elements.size()) - first;
    if (!rect && count == 0) {
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            GameObject* child = object.child(i);
            if (child->activeSelf() && !child->pendingDestroy()) visit(*child, parent, frame, clip);
        }
        return;
    }

    UiNode node;
    node.object = &object;
    node.rect = rect;
    node.parent = parent;
    node.firstElement = first;
    node.elementCount = count;
    node.clip = clip;
    if (rect) {
        Vec2 a0 = frame.size * rect->anchorMin;
        Vec2 a1 = frame.size * rect->anchorMax;
        node.size = glm::max(a1 - a0 + rect->size, Vec2(0, 0));
        node.pivot = node.size * rect->pivot;
        Vec2 pivotInParent = a0 + (a1 - a0) * rect->pivot + rect->position;
        Vec3 s3 = object.transform().localScale();
        Vec2 s{s3.x, s3.y};
        node.origin = frame.origin + frame.k * (pivotInParent - s * node.pivot);
        node.k = frame.k * s;
        mirrorTransform(node, pivotInParent, parent, frame);
    } else {
        node.size = frame.size;
        node.origin = frame.origin;
        node.k = frame.k;
    }
    Vec2 far = node.origin + node.k * node.size;
    node.screen = {std::min(node.origin.x, far.x), std::min(node.origin.y, far.y), std::max(node.origin.x, far.x),
                   std::max(node.origin.y, far.y)};
    if (rect) {
        rect->m_screen = node.screen;
        rect->m_rectSize = node.size;
    }
    for (UiElement* e : elements(node)) {
        node.catches = node.catches || e->catchesPointer();
        if (!node.selectable) node.selectable = dynamic_cast<Selectable*>(e);
        if (!node.button) node.button = dynamic_cast<Button*>(e);
        if (!node.toggle) node.toggle = dynamic_cast<Toggle*>(e);
        if (!node.slider) node.slider = dynamic_cast<Slider*>(e);
        if (!node.scroll) node.scroll = dynamic_cast<ScrollView*>(e);
        if (!node.trigger) node.trigger = dynamic_cast<EventTrigger*>(e);
    }
    int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(node);

    Frame own{node.origin, node.k, node.size};
    ScreenRect childClip = node.scroll ? clip.intersect(node.screen) : clip;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.child(i);
        if (child->activeSelf() && !child->pendingDestroy()) visit(*child, index, own, childClip);
    }
}

void UiLayout::mirrorTransform(UiNode& node, Vec2 pivotInParent, int parent, const Frame& frame) {
    Vec2 from;
    const UiNode* p = parent >= 0 ? &m_nodes[static_cast<std::size_t>(parent)] : nullptr;
    if (p && p->rect && node.object->parent() == p->object) {
        from = p->pivot;  // relative to the parent rectangle's pivot
    } else {
        from = {0, frame.size.y};  // relative to the bottom-left of the rectangle it lies in
    }
    Vec2 d = (pivotInParent - from) / RectTransform::kReferencePixelsPerUnit;
    Transform& t = node.object->transform();
    Vec3 now = t.localPosition();
    Vec3 want{d.x, -d.y, now.z};
    if (std::abs(now.x - want.x) > 1e-6f || std::abs(now.y - want.y) > 1e-6f) t.setLocalPosition(want);
}

int UiLayout::hit(Vec2 p) const {
    for (int i = static_cast<int>(m_nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = m_nodes[static_cast<std::size_t>(i)];
        if (n.catches && n.screen.contains(p) && n.clip.contains(p)) return i;
    }
    return -1;
}

int UiLayout::find(const GameObject& object) const {
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].object == &object) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
