/*
 * Keeps the shown overlays in one list ordered from bottom to top, and lays out and draws them in
 * that order. `show` inserts by layer, and `placeOne` turns an entry into pixel rectangles.
 * `place` hands these out to callers while `paint` draws from the same function, so what is seen
 * and what can be pressed agree. A button is known everywhere by its index in the content's list,
 * which the placed list has to match one for one.
 */
#include "platform/ui/overlay_layer.h"

#include <algorithm>

#include "platform/ui/ui_painter.h"

namespace engine {

namespace {

constexpr float kTitleSize = 48;  // reference pixels
constexpr float kTextSize = 28;
constexpr float kButtonTextSize = 28;
constexpr Vec2 kButtonSize{240, 72};
constexpr float kButtonGap = 28;
constexpr float kCornerSize = 64;
constexpr float kMargin = 16;

// Starts centred on both axes, and each anchor overrides only what differs. A 320 by 50 box at
// scale 2 on a 1280 by 720 screen is 640 by 100; Top leaves x at 320 and sets y to 0.
ScreenRect boxAt(OverlayAnchor anchor, Vec2 size, const CanvasSize& c) {
    Vec2 s = size * c.scale;
    Vec2 screen = c.pixels;
    float x = (screen.x - s.x) * 0.5f;
    float y = (screen.y - s.y) * 0.5f;
    switch (anchor) {
        case OverlayAnchor::Top:
            y = 0;
            break;
        case OverlayAnchor::Bottom:
            y = screen.y - s.y;
            break;
        case OverlayAnchor::TopLeft:
            x = 0, y = 0;
            break;
        case OverlayAnchor::TopRight:
            x = screen.x - s.x, y = 0;
            break;
        case OverlayAnchor::BottomLeft:
            x = 0, y = screen.y - s.y;
            break;
        case OverlayAnchor::BottomRight:
            x = screen.x - s.x, y = screen.y - s.y;
            break;
        case OverlayAnchor::Center:
            break;
    }
    return {x, y, x + s.x, y + s.y};
}

// Alpha is left alone, so a held button gets darker but no more transparent.
Color darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

OverlayId OverlayLayer::show(OverlayContent content) {
    OverlayId id = m_next++;
    // After every overlay of its own layer or a lower one, so the higher layers stay on top.
    auto at = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.content.layer > content.layer; });
    m_entries.insert(at, {id, std::move(content), -1});
    return id;
}

// An id that is not shown, such as one closed before, changes nothing.
void OverlayLayer::close(OverlayId id) {
    std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
}

// The pointer leads into the overlay's entry, so it must not be used after that overlay is closed.
// Null for an id that is not shown.
OverlayContent* OverlayLayer::find(OverlayId id) {
    for (auto& e : m_entries)
        if (e.id == id) return &e.content;
    return nullptr;
}

std::vector<OverlayId> OverlayLayer::shown() const {
    std::vector<OverlayId> ids;
    for (const auto& e : m_entries) ids.push_back(e.id);
    return ids;
}

// `button` is an index into the overlay's buttons. The -1 set by `show` matches none, so nothing
// is drawn as held.
void OverlayLayer::setHeld(OverlayId id, int button) {
    for (auto& e : m_entries)
        if (e.id == id) e.held = button;
}

// The only place where the layout is worked out. Sizes in reference pixels are multiplied by the
// scale, while the full-screen title and text take fractions of the panel.
OverlayLayer::Placed OverlayLayer::placeOne(const Entry& e, const CanvasSize& c) const {
    const OverlayContent& s = e.content;
    Placed p;
    p.id = e.id;
    p.fullScreen = s.fullScreen;
    p.panel = s.fullScreen ? ScreenRect{0, 0, c.pixels.x, c.pixels.y} : boxAt(s.anchor, s.size, c);
    float k = c.scale;
    float w = p.panel.width();
    float h = p.panel.height();
    bool hasRow = std::any_of(s.buttons.begin(), s.buttons.end(),
                              [](const OverlayButton& b) { return b.visible && !b.corner; });
    if (s.fullScreen) {
        p.title = {p.panel.x0 + w * 0.1f, p.panel.y0 + h * 0.12f, p.panel.x1 - w * 0.1f,
                   p.panel.y0 + h * 0.26f};
        p.text = {p.panel.x0 + w * 0.12f, p.panel.y0 + h * 0.3f, p.panel.x1 - w * 0.12f,
                  p.panel.y0 + h * 0.7f};
    } else {
        // At scale 1 the text ends 59.2 above the panel's bottom and the buttons begin 51.2 above
        // it, which leaves 8 between them.
        float textBottom = hasRow ? p.panel.y1 - (kButtonSize.y * 0.6f + kMargin) * k : p.panel.y1;
        // Without a title the split sits at the panel's top, and the text gets the whole height.
        float split = s.title.empty() ? p.panel.y0 : p.panel.y0 + (textBottom - p.panel.y0) * 0.45f;
        p.title = {p.panel.x0 + kMargin * k, p.panel.y0, p.panel.x1 - kMargin * k, split};
        p.text = {p.panel.x0 + kMargin * k, split, p.panel.x1 - kMargin * k, textBottom};
    }
    Vec2 bs = (s.fullScreen ? kButtonSize : kButtonSize * 0.6f) * k;
    float gap = kButtonGap * k;
    // Starts at 1 so that row 0 exists even without buttons. Hidden and corner buttons count
    // towards the number of rows too.
    int rows = 1;
    for (const auto& b : s.buttons) rows = std::max(rows, b.row + 1);
    std::vector<float> rowWidth(static_cast<std::size_t>(rows), 0.0f);
    for (const auto& b : s.buttons) {
        if (!b.visible || b.corner) continue;
        float& w = rowWidth[static_cast<std::size_t>(std::max(0, b.row))];
        // The gap is added only between buttons. Two standard ones on a full screen at scale 1
        // make 240 + 28 + 240 = 508, so their row starts 254 left of the centre.
        w += (w > 0 ? gap : 0) + bs.x * b.width;
    }
    std::vector<float> rowX;
    for (float w : rowWidth) rowX.push_back(p.panel.centre().x - w * 0.5f);
    float bottomY = s.fullScreen ? p.panel.y0 + h * 0.78f : p.panel.y1 - bs.y - kMargin * 0.5f * k;
    if (s.fullScreen && rows > 1) {
        // Text moves up to make room for the rows above the bottom one.
        p.text.y1 -= static_cast<float>(rows - 1) * (bs.y + gap * 0.5f);
    }
    for (const auto& b : s.buttons) {
        // A reference, so each button placed moves its row's start on for the next one.
        float& x = rowX[static_cast<std::size_t>(std::max(0, b.row))];
        float y = bottomY - static_cast<float>(std::max(0, b.row)) * (bs.y + gap * 0.5f);
        float bw = bs.x * b.width;
        if (!b.visible) {
            // A placeholder keeps the indexes in step with the content's buttons; skipping it
            // would pair later buttons with the wrong rectangle.
            p.buttons.push_back({});
        } else if (b.corner) {
            float side = kCornerSize * k * (s.fullScreen ? 1.0f : 0.6f);
            float m = kMargin * k;
            p.buttons.push_back(
                {p.panel.x1 - m - side, p.panel.y0 + m, p.panel.x1 - m, p.panel.y0 + m + side});
        } else {
            p.buttons.push_back({x, y, x + bw, y + bs.y});
            x += bw + gap;
        }
    }
    return p;
}

std::vector<OverlayLayer::Placed> OverlayLayer::place(const CanvasSize& canvas) const {
    std::vector<Placed> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries) out.push_back(placeOne(e, canvas));
    return out;
}

void OverlayLayer::paint(UiPainter& p, const CanvasSize& canvas) const {
    float k = canvas.scale;
    // List order is drawing order, so later entries cover earlier ones.
    for (const auto& e : m_entries) {
        Placed pl = placeOne(e, canvas);
        const OverlayContent& s = e.content;
        p.fillRect(pl.panel, s.background, s.fullScreen ? 0 : 6 * k);
        // Boxes use smaller type: a title of 28 instead of 48, and text of 19.6 instead of 28.
        float titleSize = (s.fullScreen ? kTitleSize : kTextSize) * k;
        float textSize = (s.fullScreen ? kTextSize : kTextSize * 0.7f) * k;
        p.text(pl.title, s.title, titleSize, s.textColor, TextAlignment::Center, true);
        p.text(pl.text, s.text, textSize, s.textColor, TextAlignment::Center, true);
        for (std::size_t i = 0; i < s.buttons.size(); ++i) {
            const OverlayButton& b = s.buttons[i];
            const ScreenRect& r = pl.buttons[i];
            if (!b.visible || r.empty()) continue;
            Color c = static_cast<int>(i) == e.held ? darker(s.buttonColor, 0.75f) : s.buttonColor;
            p.fillRect(r, c, r.height() * 0.2f);
            if (b.label.empty()) {
                // The cross fills the middle 60 percent, 38.4 of a 64 wide corner button. An empty
                // label gives a cross on a row button as well.
                ScreenRect inner{r.x0 + r.width() * 0.2f, r.y0 + r.height() * 0.2f,
                                 r.x1 - r.width() * 0.2f, r.y1 - r.height() * 0.2f};
                p.icon(Icon::Close, inner, s.textColor);
            } else {
                float size = kButtonTextSize * k * (s.fullScreen ? 1.0f : 0.6f);
                p.text(r, b.label, size, s.textColor, TextAlignment::Center, false);
            }
        }
    }
}

}  // namespace engine
