/*
 * Writes a 44-byte header and then the samples, putting each number out low byte first so the file
 * is the same whatever the machine's byte order.
 */
#include "tools/sounds/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sounds {

namespace {
void put16(std::ofstream& o, std::uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    o.write(b, 2);
}
void put32(std::ofstream& o, std::uint32_t v) {
    char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                 static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    o.write(b, 4);
}
}  // namespace

bool writeWav(const std::string& path, const Samples& samples) {
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, so 4410 samples give
    // 8820 + 36 = 8856.
    put32(o, 36 + dataBytes);
    o.write("WAVE", 4);
    o.write("fmt ", 4);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    const auto rate = static_cast<std::uint32_t>(samples.rate);
    put32(o, rate);
    put32(o, rate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, dataBytes);
    for (float v : samples.data) {
        // Without the clamp, a sample of 1.5 would become 49151 and wrap to -16385 in 16 bits.
        long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return bool(o);
}

}  // namespace sounds
