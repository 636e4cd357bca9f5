#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/icon.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/text_alignment.h"

struct ImDrawList;
struct ImFont;

namespace engine {

// The font baked at a few pixel sizes; text is drawn from the nearest larger bake so it stays
// sharp at any window size.
//
// The atlas also holds a smooth white disc, from which rounded panels and round buttons are
// drawn as a few textured quads: a shape the size of its box costs about its own pixels, where
// a fan of thin triangles with a smoothed rim costs the rasteriser about twice as many.
struct UiFonts {
    static constexpr std::array<float, 3> kBakedSizes{18, 36, 72};  // pixels
    static constexpr int kDiscSide = 128;                           // atlas pixels
    std::array<ImFont*, 3> fonts{};
    std::vector<unsigned char> data;  // the font file, which every bake reads from
    int discRect = -1;                // the disc's custom rectangle in the atlas; -1: none
    Vec2 discUv0{0, 0}, discUv1{0, 0};
    const ImFont* forSize(float pixels) const;
    bool hasDisc() const { return discUv1.x > discUv0.x; }
};

// Draws the widgets' shapes and text into one draw list, in window pixels.
class UiPainter {
  public:
    UiPainter(ImDrawList& list, const UiFonts& fonts) : m_list(list), m_fonts(fonts) {}

    void fillRect(const ScreenRect& r, Color c, float rounding = 0);
    void strokeRect(const ScreenRect& r, Color c, float thickness, float rounding = 0);
    // `pixelSize` is the line height. With `wrap` lines break at words to fit the box's width.
    void text(const ScreenRect& box, std::string_view text, float pixelSize, Color c,
              TextAlignment align, bool wrap);
    // Width and height of the text as `text` would lay it out.
    Vec2 measure(std::string_view text, float pixelSize, float wrapWidth) const;
    // The icon, fitted into the largest square centred in `box`.
    void icon(Icon icon, const ScreenRect& box, Color c);

    // Drawing outside the clip box is cut off; boxes nest.
    void pushClip(const ScreenRect& r);
    void popClip();

  private:
    // The atlas's disc stretched over the box, in a packed colour; the caller checks hasDisc().
    void disc(const ScreenRect& box, unsigned int colour);
    std::vector<std::string_view> breakLines(std::string_view text, float pixelSize,
                                             float wrapWidth) const;

    ImDrawList& m_list;
    const UiFonts& m_fonts;
};

}  // namespace engine
