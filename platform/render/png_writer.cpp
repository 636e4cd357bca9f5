/*
 * Builds a PNG in memory from tightly packed pixels and optionally writes it to disk. The rows are
 * first copied with a filter byte each, then deflated as one zlib stream, and the result is
 * wrapped in length-prefixed, checksummed chunks. zlib supplies both the compression and the CRC.
 */
#include "platform/render/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace engine {

namespace {

// PNG integers are big-endian, whatever the machine: 800 goes out as the bytes 0, 0, 3, 32.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC covers type and data but not the length. `start`
// is an index because the inserts may move the buffer.
void putChunk(std::vector<std::uint8_t>& out, const char type[5],
              const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, static_cast<std::uint32_t>(
                    ::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                    const std::uint8_t* pixels) {
    assert(width > 0 && height > 0 && (channels == 3 || channels == 4));
    // Widened before multiplying, so row offsets are computed in size_t. At width 1920 and 3
    // channels a row is 5760 bytes, 5761 with its filter byte.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;

    // Scanlines, each behind filter type 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = pixels + rowBytes * y;
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // A full-screen picture is megabytes raw; deflated it is a few hundred kilobytes.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(packedSize);
    [[maybe_unused]] int status =
        compress2(z.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    assert(status == Z_OK);  // only fails for want of memory or a short buffer
    // compress2 takes the buffer's capacity in `packedSize` and leaves the real length there;
    // without this trim the chunk would carry unused tail bytes.
    z.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                      // bits per channel
    header.push_back(channels == 4 ? 6 : 2);  // colour type: RGBA or RGB
    header.push_back(0);                      // deflate
    header.push_back(0);                      // adaptive filtering
    header.push_back(0);                      // no interlace
    // The header must come first and be exactly 13 bytes: two 4-byte sizes and the five single
    // bytes above.
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", z);
    putChunk(png, "IEND", {});
    return png;
}

bool writePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels) {
    std::vector<std::uint8_t> png = encodePng(width, height, channels, pixels);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered data may reach the disk only on closing, so a full disk can show up here. fclose
    // stands first in the test so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace engine
