// Draws the game's application icon: a red car on a road climbing a ramp, on a rounded
// square of evening sky. The build writes it; the desktop entry and the package name it.
//   make_icon OUT.png [SIZE]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/png_writer.h"

namespace {

// Channels run from 0 to 1 and the colour is not multiplied by its alpha, so blend() has to divide
// by the resulting alpha.
struct Rgba {
    float r, g, b, a;
};

// Holds a square picture, row by row from the top. Pixels start as all zeros, so whatever no shape
// covers stays transparent, and later fills lie over earlier ones.
class Canvas {
  public:
    explicit Canvas(int size) : m_size(size), m_pixels(static_cast<std::size_t>(size) * size) {}

    // `inside(x, y)` in units of the icon (0 to 1, +y down) gives coverage 0 to 1; four samples
    // a pixel smooth the edges.
    template <class Shape>
    void fill(const Shape& inside, Rgba colour) {
        for (int y = 0; y < m_size; ++y)
            for (int x = 0; x < m_size; ++x) {
                float cover = 0;
                // The samples sit a quarter and three quarters of the way across the pixel on each
                // axis: for x = 0 at size 256, u is 0.25/256 or 0.75/256.
                for (int s = 0; s < 4; ++s) {
                    const float u =
                        (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) /
                        static_cast<float>(m_size);
                    const float v =
                        (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) /
                        static_cast<float>(m_size);
                    // The shape's answer is only tested for truth, so cover moves in quarters: an
                    // edge through half a pixel typically gives 0.5.
                    cover += inside(u, v) ? 0.25f : 0;
                }
                blend(m_pixels[static_cast<std::size_t>(y) * m_size + x], colour, cover);
            }
    }

    // Four bytes a pixel in the order r, g, b, a, the layout main() hands to writePng. Clamping
    // comes before scaling so that no value wraps in the byte; 0.86 becomes 219.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        for (const Rgba& p : m_pixels)
            for (float c : {p.r, p.g, p.b, p.a})
                out.push_back(
                    static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255)));
        return out;
    }

  private:
    // Source-over blending. Half cover of an opaque colour on an empty pixel keeps the colour and
    // gives alpha 0.5; on an opaque pixel it mixes the two evenly and alpha stays 1.
    static void blend(Rgba& dst, Rgba src, float cover) {
        const float a = src.a * cover;
        const float out = a + dst.a * (1 - a);
        // An uncovered, still empty pixel would otherwise divide by zero.
        if (out <= 0) return;
        dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / out;
        dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / out;
        dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / out;
        dst.a = out;
    }
    int m_size;
    std::vector<Rgba> m_pixels;
};

// Pulls the point to the nearest spot of an inner square and measures the distance to it, which
// rounds only the corners. With margin 0.04 and radius 0.18 the inner square runs from 0.22 to
// 0.78. Margin plus radius must not exceed 0.5, or the clamp's bounds cross.
bool roundedSquare(float x, float y, float margin, float radius) {
    const float cx = std::clamp(x, margin + radius, 1 - margin - radius);
    const float cy = std::clamp(y, margin + radius, 1 - margin - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

bool disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) <= r; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
        return 2;
    }
    // Text that is not a number gives 0 here, which the range check then refuses.
    const int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: SIZE must be 16 to 1024\n");
        return 2;
    }
    Canvas c(size);
    // Sky: dusk blue fading to orange near the horizon, in bands.
    for (int band = 0; band < 8; ++band) {
        // Each band fills from its top edge down to the bottom of the square, and the next covers
        // all but a strip of it, so they must be drawn from the top down. The last starts at y =
        // 0.62.
        const float t = static_cast<float>(band) / 7;
        c.fill(
            [&](float x, float y) { return roundedSquare(x, y, 0.04f, 0.18f) && y >= t * 0.62f; },
            {0.16f + 0.7f * t, 0.24f + 0.25f * t, 0.55f - 0.3f * t, 1});
    }
    // The road, rising to the right as a ramp, with a white edge and dashes.
    auto road = [](float x) { return 0.80f - 0.22f * std::max(0.f, x - 0.45f); };
    // y grows downwards, so the road is everything below the line: level at 0.80 up to x = 0.45,
    // then rising to 0.69 at x = 0.95.
    c.fill([&](float x, float y) { return roundedSquare(x, y, 0.04f, 0.18f) && y >= road(x); },
           {0.22f, 0.23f, 0.27f, 1});
    c.fill(
        [&](float x, float y) {
            return y >= road(x) - 0.012f && y < road(x) + 0.012f && x > 0.06f && x < 0.94f;
        },
        {0.95f, 0.95f, 0.9f, 1});
    // Dashes and gaps are both 0.1 long. Measuring from road(x) makes the dashes climb with the
    // ramp.
    for (float d = 0.1f; d < 0.9f; d += 0.2f)
        c.fill(
            [&](float x, float y) {
                return x > d && x < d + 0.1f && std::abs(y - road(x) - 0.08f) < 0.01f;
            },
            {0.98f, 0.85f, 0.2f, 1});
    // The car: body, cabin with a window, two wheels.
    const float bx = 0.22f, by = 0.58f;
    c.fill([&](float x, float y) { return x > bx && x < bx + 0.46f && y > by && y < by + 0.12f; },
           {0.86f, 0.16f, 0.14f, 1});
    c.fill(
        [&](float x, float y) {
            // The sides lean inwards with height, the right one more: the cabin spans x 0.32 to
            // 0.56 at its foot and about 0.37 to 0.48 at the roof.
            const float top = by - 0.09f;
            return y > top && y <= by && x > bx + 0.1f + (by - y) * 0.6f &&
                   x < bx + 0.34f - (by - y) * 0.9f;
        },
        {0.86f, 0.16f, 0.14f, 1});
    c.fill(
        [&](float x, float y) {
            // The same slopes as the cabin keep the red frame even: 0.04 wide on the left, 0.03 on
            // the right, 0.02 at the roof.
            const float top = by - 0.07f;
            return y > top && y <= by - 0.01f && x > bx + 0.14f + (by - y) * 0.6f &&
                   x < bx + 0.31f - (by - y) * 0.9f;
        },
        {0.62f, 0.85f, 0.98f, 1});
    for (float wx : {bx + 0.1f, bx + 0.36f}) {
        // Drawn after the body so the tyre overlaps its lower edge; the hub follows on top of the
        // tyre.
        c.fill([&](float x, float y) { return disc(x, y, wx, by + 0.125f, 0.055f); },
               {0.08f, 0.08f, 0.1f, 1});
        c.fill([&](float x, float y) { return disc(x, y, wx, by + 0.125f, 0.022f); },
               {0.75f, 0.75f, 0.78f, 1});
    }
    const std::vector<std::uint8_t> pixels = c.bytes();
    // A failed write exits with 1, wrong arguments with 2, so a calling build can tell them apart.
    if (!engine::writePng(argv[1], size, size, 4, pixels.data())) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
