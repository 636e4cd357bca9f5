/*
 * Encodes generated pixels as PNG and takes the result apart again with zlib. The chunk reader
 * checks the signature and every checksum and hands back type and data; the test then checks the
 * header fields, inflates the image data and compares it with the source row by row.
 */
#include "platform/render/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Big-endian, as PNG stores its numbers: 00 00 01 2C is 300. The bytes are widened before shifting
// so that a high top byte does not overflow a signed int.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Reads the chunks back with zlib's CRC, independent of the encoder's own.
std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> out;
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(png.size() > 8 && std::equal(signature, signature + 8, png.begin()));
    std::size_t pos = 8;
    // Length, type and checksum take 12 bytes, so fewer than that cannot hold another chunk.
    while (pos + 12 <= png.size()) {
        std::uint32_t length = be32(&png[pos]);
        Chunk c{std::string(png.begin() + pos + 4, png.begin() + pos + 8),
                std::vector<std::uint8_t>(png.begin() + pos + 8, png.begin() + pos + 8 + length)};
        // The checksum covers the type and the data but not the length, hence the start at pos + 4
        // and the 4 extra bytes.
        std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, &png[pos + 4], length + 4));
        EXPECT_EQ(crc, be32(&png[pos + 8 + length])) << c.type;
        out.push_back(std::move(c));
        pos += 12 + length;
    }
    // Fails if stray bytes follow the last whole chunk.
    EXPECT_EQ(pos, png.size());
    return out;
}

struct Case {
    const char* name;
    int width, height, channels;
};

TEST(PngWriter, ZlibDecodesThePixelsBack) {
    const Case cases[] = {
        // The smallest picture: one scanline of one pixel.
        {"one pixel", 1, 1, 3},
        // Four channels, and rows whose length is no multiple of anything.
        {"rgba", 7, 5, 4},
        // Over 65535 bytes of image data: several deflate blocks.
        {"several deflate blocks", 300, 200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * c.channels);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
        std::vector<Chunk> chunks =
            chunksOf(encodePng(c.width, c.height, c.channels, pixels.data()));
        // Exactly three, so the encoder must put even the largest picture into a single IDAT.
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(be32(&chunks[0].data[0]), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(be32(&chunks[0].data[4]), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(chunks[0].data[8], 8);
        // PNG colour type 6 is RGB with alpha, 2 is plain RGB.
        EXPECT_EQ(chunks[0].data[9], c.channels == 4 ? 6 : 2);
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");

        std::size_t row = static_cast<std::size_t>(c.width) * c.channels;
        // Each row carries one filter byte in front: 300 × 200 × 3 inflates to 901 × 200 = 180200
        // bytes.
        std::vector<std::uint8_t> raw((row + 1) * c.height);
        // Goes in as the buffer's capacity and comes back as the number of bytes inflated.
        uLongf rawSize = raw.size();
        ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), chunks[1].data.size()),
                  Z_OK);
        ASSERT_EQ(rawSize, raw.size());
        for (int y = 0; y < c.height; ++y) {
            // Filter 0 stores the row unchanged, which is what allows the direct comparison below.
            ASSERT_EQ(raw[y * (row + 1)], 0) << "filter of row " << y;
            ASSERT_TRUE(std::equal(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                                   raw.begin() + y * (row + 1) + 1))
                << "row " << y;
        }
    }
}

}  // namespace
}  // namespace engine
