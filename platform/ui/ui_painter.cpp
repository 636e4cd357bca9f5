/*
 * Turns rectangles, text and icons into ImGui draw-list geometry in window pixels. Filled round
 * shapes take their smooth rims from a disc baked into the font atlas where there is one, and
 * otherwise use ImGui's own shapes. Text picks a baked font with forSize and is split by
 * breakLines, which measure shares, so both count the same lines for the same width. Calls append
 * to one list, so later shapes cover earlier ones, and a pushed clip limits what follows until its
 * popClip.
 */
#include "platform/ui/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// Channels outside 0 to 1 are clamped before rounding, so none spills into its neighbour in the
// packed colour; 0.5 becomes 128.
ImU32 toImColor(Color c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Alpha is left alone, so a darkened detail is as transparent as the shape it sits on.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Maps the unit square of an icon onto its box.
struct IconFrame {
    ImVec2 origin;
    float side;
    ImVec2 at(float x, float y) const { return {origin.x + x * side, origin.y + y * side}; }
    float len(float v) const { return v * side; }
};

// The points start straight up, since y grows downwards, and each inner corner follows its outer
// one by 36 degrees. The centre sits at 0.54 because a five-pointed star reaches further up than
// down: this one spans about 0.09 to 0.90.
void drawStar(ImDrawList& dl, const IconFrame& f, ImU32 col) {
    constexpr float kPi = 3.14159265f;
    ImVec2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        float b = a + kPi / 5;
        outer[i] = f.at(0.5f + 0.45f * std::cos(a), 0.54f + 0.45f * std::sin(a));
        inner[i] = f.at(0.5f + 0.19f * std::cos(b), 0.54f + 0.19f * std::sin(b));
    }
    // A star is not convex, so it is filled as an inner pentagon plus five triangles.
    dl.AddConvexPolyFilled(inner, 5, col);
    // (i + 4) % 5 is the inner corner before point i: for point 0 it is corner 4.
    for (int i = 0; i < 5; ++i) dl.AddTriangleFilled(outer[i], inner[i], inner[(i + 4) % 5], col);
}

}  // namespace

// Takes the first loaded size that is at least `pixels`, so with sizes in ascending order glyphs
// are shrunk rather than enlarged. When none is large enough the last loaded one serves, and null
// comes back only when no font is loaded.
const ImFont* UiFonts::forSize(float pixels) const {
    const ImFont* best = nullptr;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (!fonts[i]) continue;
        best = fonts[i];
        if (kBakedSizes[i] >= pixels) break;
    }
    return best;
}

void UiPainter::fillRect(const ScreenRect& r, Color c, float rounding) {
    if (r.empty() || c.a <= 0) return;
    const float w = r.width(), h = r.height();
    // A corner cannot exceed half the shorter side, or opposite corners would overlap.
    const float k = std::min({rounding, w * 0.5f, h * 0.5f});
    if (k < 1 || !m_fonts.hasDisc()) {
        m_list.AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, toImColor(c), rounding);
        return;
    }
    // Nine quads of the disc: its quarters at the corners, the middle of its rim along the
    // edges, its centre inside. Quads of no size (a round button's edges) are left out.
    const ImU32 col = toImColor(c);
    const Vec2 a = m_fonts.discUv0, b = m_fonts.discUv1, m = (a + b) * 0.5f;
    const float xs[4] = {r.x0, r.x0 + k, r.x1 - k, r.x1};
    const float ys[4] = {r.y0, r.y0 + k, r.y1 - k, r.y1};
    // The repeated middle coordinate stretches the line through the disc's centre across the
    // middle column, so only the corners curve. For a rectangle 100 wide from x = 0 with k = 10,
    // the columns run 0, 10, 90, 100.
    const float us[4] = {a.x, m.x, m.x, b.x};
    const float vs[4] = {a.y, m.y, m.y, b.y};
    // Both middle strips vanish for a square with enough rounding: 40 by 40 with rounding 30 gives
    // k = 20 and gaps of 0.
    if (xs[2] - xs[1] <= 0.01f && ys[2] - ys[1] <= 0.01f) {
        disc(r, col);  // a circle: the disc as it is
        return;
    }
    int quads = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) quads += xs[i + 1] - xs[i] > 0.01f && ys[j + 1] - ys[j] > 0.01f;
    // The space reserved must match what is written, six indices and four vertices a quad, so the
    // count above and the loop below have to use the same size test.
    m_list.PrimReserve(quads * 6, quads * 4);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (!(xs[i + 1] - xs[i] > 0.01f && ys[j + 1] - ys[j] > 0.01f)) continue;
            m_list.PrimRectUV({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                              {us[i + 1], vs[j + 1]}, col);
        }
    }
}

// Samples the baked disc without checking for it, so the caller must have checked hasDisc first.
void UiPainter::disc(const ScreenRect& box, unsigned int colour) {
    const Vec2 a = m_fonts.discUv0, b = m_fonts.discUv1;
    m_list.PrimReserve(6, 4);
    m_list.PrimRectUV({box.x0, box.y0}, {box.x1, box.y1}, {a.x, a.y}, {b.x, b.y}, colour);
}

void UiPainter::strokeRect(const ScreenRect& r, Color c, float thickness, float rounding) {
    if (r.empty() || c.a <= 0) return;
    m_list.AddRect({r.x0, r.y0}, {r.x1, r.y1}, toImColor(c), rounding, 0, thickness);
}

// The returned lines are views into `text` and last only as long as its characters do. Newlines
// always break; a wrapWidth of 0 or less, or a missing font, turns off breaking at the width.
std::vector<std::string_view> UiPainter::breakLines(std::string_view text, float pixelSize,
                                                    float wrapWidth) const {
    std::vector<std::string_view> lines;
    const ImFont* font = m_fonts.forSize(pixelSize);
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // The end itself is included so that a closing newline, or an empty text, still yields an
    // empty line: "a\n" gives "a" and "".
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        if (!font || wrapWidth <= 0) {
            lines.emplace_back(p, static_cast<std::size_t>(nl - p));
        } else {
            const char* s = p;
            float scale = pixelSize / font->FontSize;
            do {
                const char* brk = font->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
                if (brk <= s) brk = s + 1;  // a single glyph wider than the box still takes a line
                // An empty paragraph has s equal to nl, and the forced step above would pass the
                // newline; pulled back, it gives one empty line.
                if (brk > nl) brk = nl;
                // Spaces at the break are dropped on both sides, so they neither shift a centred
                // or right-aligned line nor indent the next.
                const char* lineEnd = brk;
                while (lineEnd > s && lineEnd[-1] == ' ') --lineEnd;
                lines.emplace_back(s, static_cast<std::size_t>(lineEnd - s));
                s = brk;
                while (s < nl && *s == ' ') ++s;
            } while (s < nl);
        }
        if (nl == end) break;
        p = nl + 1;
    }
    return lines;
}

// The width is that of the widest line and the height is pixelSize a line, so three lines at 20
// are 60 high. Empty text measures zero, although breakLines would give it one line.
Vec2 UiPainter::measure(std::string_view text, float pixelSize, float wrapWidth) const {
    const ImFont* font = m_fonts.forSize(pixelSize);
    if (!font || text.empty()) return {0, 0};
    auto lines = breakLines(text, pixelSize, wrapWidth);
    float width = 0;
    for (auto line : lines)
        width = std::max(
            width,
            font->CalcTextSizeA(pixelSize, FLT_MAX, 0, line.data(), line.data() + line.size()).x);
    return {width, pixelSize * static_cast<float>(lines.size())};
}

void UiPainter::text(const ScreenRect& box, std::string_view text, float pixelSize, Color c,
                     TextAlignment align, bool wrap) {
    const ImFont* font = m_fonts.forSize(pixelSize);
    if (!font || text.empty() || pixelSize <= 0 || c.a <= 0) return;
    auto lines = breakLines(text, pixelSize, wrap ? box.width() : 0);
    Vec2 k = alignmentFactors(align);
    float total = pixelSize * static_cast<float>(lines.size());
    // With 60 pixels of lines in a box 100 high, the offset is 0 at the top, 20 in the middle and
    // 40 at the bottom. With 120 pixels it is -10 in the middle, so the text runs over both edges
    // equally.
    float y = box.y0 + (box.height() - total) * k.y;
    ImU32 col = toImColor(c);
    for (auto line : lines) {
        const char* b = line.data();
        const char* e = b + line.size();
        float w = font->CalcTextSizeA(pixelSize, FLT_MAX, 0, b, e).x;
        float x = box.x0 + (box.width() - w) * k.x;
        // Whole-pixel positions keep the glyphs from blurring between pixels. An empty line draws
        // nothing but still moves y on.
        if (b != e) m_list.AddText(font, pixelSize, {std::floor(x), std::floor(y)}, col, b, e);
        y += pixelSize;
    }
}

void UiPainter::icon(Icon icon, const ScreenRect& box, Color c) {
    if (icon == Icon::None || box.empty() || c.a <= 0) return;
    float side = std::min(box.width(), box.height());
    // The largest centred square: a 200 by 100 box gives side 100, starting 50 from the left.
    IconFrame f{{box.x0 + (box.width() - side) * 0.5f, box.y0 + (box.height() - side) * 0.5f},
                side};
    ImDrawList& dl = m_list;
    ImU32 col = toImColor(c);
    ImU32 dark = toImColor(scaled(c, 0.6f));
    // Draws one filled circle, from the baked disc if there is one, else as a 24-sided polygon.
    auto discAt = [&](ImVec2 centre, float radius, ImU32 colour) {
        if (!m_fonts.hasDisc()) {
            dl.AddCircleFilled(centre, radius, colour, 24);
            return;
        }
        const Vec2 a = m_fonts.discUv0, b = m_fonts.discUv1;
        dl.PrimReserve(6, 4);
        dl.PrimRectUV({centre.x - radius, centre.y - radius},
                      {centre.x + radius, centre.y + radius}, {a.x, a.y}, {b.x, b.y}, colour);
    };
    constexpr float kPi = 3.14159265f;
    switch (icon) {
        case Icon::None:
            break;
        case Icon::Lock:
            dl.AddRectFilled(f.at(0.2f, 0.45f), f.at(0.8f, 0.9f), col, f.len(0.06f));
            // With y downwards, the angles from pi to 2 pi pass over the top, forming the shackle.
            // PathStroke also empties the path for the next icon.
            dl.PathArcTo(f.at(0.5f, 0.45f), f.len(0.2f), kPi, 2 * kPi, 16);
            dl.PathStroke(col, 0, f.len(0.08f));
            dl.AddRectFilled(f.at(0.46f, 0.6f), f.at(0.54f, 0.76f), dark);
            break;
        case Icon::Coin:
            discAt(f.at(0.5f, 0.5f), f.len(0.42f), col);
            dl.AddCircle(f.at(0.5f, 0.5f), f.len(0.3f), dark, 32, f.len(0.05f));
            break;
        case Icon::ArrowLeft:
            dl.AddTriangleFilled(f.at(0.22f, 0.5f), f.at(0.72f, 0.15f), f.at(0.72f, 0.85f), col);
            break;
        case Icon::ArrowRight:
            dl.AddTriangleFilled(f.at(0.78f, 0.5f), f.at(0.28f, 0.85f), f.at(0.28f, 0.15f), col);
            break;
        case Icon::ArrowUp:
            dl.AddTriangleFilled(f.at(0.5f, 0.22f), f.at(0.85f, 0.72f), f.at(0.15f, 0.72f), col);
            break;
        case Icon::ArrowDown:
            dl.AddTriangleFilled(f.at(0.5f, 0.78f), f.at(0.15f, 0.28f), f.at(0.85f, 0.28f), col);
            break;
        case Icon::Pause:
            dl.AddRectFilled(f.at(0.25f, 0.2f), f.at(0.42f, 0.8f), col);
            dl.AddRectFilled(f.at(0.58f, 0.2f), f.at(0.75f, 0.8f), col);
            break;
        case Icon::Play:
            dl.AddTriangleFilled(f.at(0.3f, 0.2f), f.at(0.82f, 0.5f), f.at(0.3f, 0.8f), col);
            break;
        case Icon::Camera:
            dl.AddRectFilled(f.at(0.35f, 0.2f), f.at(0.6f, 0.32f), col);
            dl.AddRect(f.at(0.1f, 0.3f), f.at(0.9f, 0.8f), col, f.len(0.06f), 0, f.len(0.07f));
            discAt(f.at(0.5f, 0.55f), f.len(0.15f), col);
            break;
        case Icon::Reset:
            // The arc covers 1.5 pi, or 270 degrees. The gap is at the top, and the arrowhead sits
            // at its right end, where the arc starts.
            dl.PathArcTo(f.at(0.5f, 0.52f), f.len(0.3f), -0.3f * kPi, 1.2f * kPi, 24);
            dl.PathStroke(col, 0, f.len(0.09f));
            dl.AddTriangleFilled(f.at(0.64f, 0.1f), f.at(0.86f, 0.34f), f.at(0.58f, 0.4f), col);
            break;
        case Icon::Star:
            drawStar(dl, f, col);
            break;
        case Icon::Close:
            dl.AddLine(f.at(0.22f, 0.22f), f.at(0.78f, 0.78f), col, f.len(0.12f));
            dl.AddLine(f.at(0.78f, 0.22f), f.at(0.22f, 0.78f), col, f.len(0.12f));
            break;
        case Icon::Check: {
            ImVec2 pts[3] = {f.at(0.18f, 0.55f), f.at(0.42f, 0.78f), f.at(0.84f, 0.28f)};
            dl.AddPolyline(pts, 3, col, 0, f.len(0.12f));
            break;
        }
        case Icon::Home:
            dl.AddTriangleFilled(f.at(0.5f, 0.12f), f.at(0.92f, 0.5f), f.at(0.08f, 0.5f), col);
            // The walls start at 0.48, just above the roof's base at 0.5, so no seam shows.
            dl.AddRectFilled(f.at(0.22f, 0.48f), f.at(0.78f, 0.88f), col);
            dl.AddRectFilled(f.at(0.43f, 0.64f), f.at(0.57f, 0.88f), dark);
            break;
        case Icon::Video:
            dl.AddRectFilled(f.at(0.08f, 0.28f), f.at(0.64f, 0.72f), col, f.len(0.05f));
            dl.AddTriangleFilled(f.at(0.66f, 0.5f), f.at(0.92f, 0.28f), f.at(0.92f, 0.72f), col);
            break;
        case Icon::Trophy: {
            ImVec2 cup[5] = {f.at(0.28f, 0.14f), f.at(0.72f, 0.14f), f.at(0.66f, 0.44f),
                             f.at(0.5f, 0.56f), f.at(0.34f, 0.44f)};
            dl.AddConvexPolyFilled(cup, 5, col);
            // Rings at the cup's sides serve as handles, their inner parts merging with the cup in
            // the same colour.
            dl.AddCircle(f.at(0.26f, 0.28f), f.len(0.1f), col, 16, f.len(0.05f));
            dl.AddCircle(f.at(0.74f, 0.28f), f.len(0.1f), col, 16, f.len(0.05f));
            dl.AddRectFilled(f.at(0.46f, 0.54f), f.at(0.54f, 0.76f), col);
            dl.AddRectFilled(f.at(0.32f, 0.76f), f.at(0.68f, 0.86f), col);
            break;
        }
        case Icon::Gear: {
            // Eight teeth round a ring.
            for (int t = 0; t < 8; ++t) {
                // Teeth stand 45 degrees apart. Each reaches from 0.27 to 0.45 from the centre and
                // the ring covers 0.18 to 0.32, so the two overlap and join.
                float a = static_cast<float>(t) * kPi / 4;
                ImVec2 c = f.at(0.5f + 0.36f * std::cos(a), 0.5f + 0.36f * std::sin(a));
                discAt(c, f.len(0.09f), col);
            }
            dl.AddCircle(f.at(0.5f, 0.5f), f.len(0.25f), col, 32, f.len(0.14f));
            break;
        }
        case Icon::Lift: {
            // An arrow straight up over a small car seen from the side.
            dl.AddTriangleFilled(f.at(0.5f, 0.06f), f.at(0.74f, 0.3f), f.at(0.26f, 0.3f), col);
            dl.AddRectFilled(f.at(0.43f, 0.29f), f.at(0.57f, 0.46f), col);
            ImVec2 cabin[4] = {f.at(0.32f, 0.64f), f.at(0.38f, 0.52f), f.at(0.64f, 0.52f),
                               f.at(0.72f, 0.64f)};
            dl.AddConvexPolyFilled(cabin, 4, col);
            dl.AddRectFilled(f.at(0.12f, 0.63f), f.at(0.88f, 0.8f), col, f.len(0.05f));
            // Drawn after the body so that the darker wheels show over its lower edge.
            discAt(f.at(0.3f, 0.82f), f.len(0.09f), dark);
            discAt(f.at(0.7f, 0.82f), f.len(0.09f), dark);
            break;
        }
    }
}

void UiPainter::pushClip(const ScreenRect& r) {
    // `true` intersects with the clip already in force, so a nested clip can only narrow it. Each
    // push needs its own popClip.
    m_list.PushClipRect({r.x0, r.y0}, {r.x1, r.y1}, true);
}

void UiPainter::popClip() { m_list.PopClipRect(); }

}  // namespace engine
