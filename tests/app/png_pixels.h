/*
 * Turns a screenshot file into a flat array of pixels that tests can measure by brightness. The
 * reader walks the chunks, joins the compressed data, inflates it and strips the byte that leads
 * each scanline. A file it can't read yields a picture whose ok() is false, so check that before
 * asking for pixels.
 */
#pragma once

// Reads back the game's own screenshots: 8-bit RGB, every scanline unfiltered (the only form
// the game's writer makes), the image data in one or more IDAT chunks.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game::test {

struct PngPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    bool ok() const { return width > 0 && height > 0; }
    // Red, green and blue summed, 0 to 765.
    int sum(int x, int y) const {
        // Three bytes a pixel, row by row: at width 4, pixel (1, 2) starts at byte 27. Nothing is
        // clipped here, so the caller must stay inside the picture.
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return p[0] + p[1] + p[2];
    }
    // The mean of `sum` over a box, clipped to the picture.
    double mean(int x0, int y0, int x1, int y1) const {
        double total = 0;
        int n = 0;
        // The right and bottom edges are excluded, so a box from 0 to 2 covers two columns.
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) total += sum(x, y), ++n;
        // A box wholly outside the picture has no pixels and gives 0, the same as black.
        return n ? total / n : 0;
    }
};

inline PngPixels readPngPixels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
    auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 |
                                          png[at + 3]);
    };
    PngPixels out;
    // The signature and header chunk take 33 bytes; a missing file reads as empty and stops here
    // too.
    if (png.size() < 33 || png[25] != 2 || png[24] != 8) return out;  // 8-bit RGB only
    std::vector<unsigned char> packed;
    // Each chunk has 12 bytes besides its data: length, type and checksum.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = be32(at);
        std::string type(png.begin() + static_cast<long>(at) + 4,
                         png.begin() + static_cast<long>(at) + 8);
        if (at + 12 + length > png.size()) return out;
        if (type == "IDAT")
            packed.insert(packed.end(), png.begin() + static_cast<long>(at) + 8,
                          png.begin() + static_cast<long>(at + 8 + length));
        at += 12 + length;
    }
    const int w = static_cast<int>(be32(16)), h = static_cast<int>(be32(20));
    // The extra byte is the scanline's filter type: a width of 2 makes rows of 7 bytes.
    const std::size_t row = static_cast<std::size_t>(w) * 3 + 1;
    std::vector<unsigned char> raw(row * h);
    uLongf rawSize = raw.size();
    // rawSize goes in as the room available and comes back as the bytes written, so short data is
    // refused.
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK ||
        rawSize != raw.size())
        return out;
    out.rgb.reserve(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        if (raw[row * y] != 0) return PngPixels{};
        out.rgb.insert(out.rgb.end(), raw.begin() + static_cast<long>(row * y + 1),
                       raw.begin() + static_cast<long>(row * (y + 1)));
    }
    // Set last, so every earlier return leaves ok() false.
    out.width = w;
    out.height = h;
    return out;
}

}  // namespace game::test
