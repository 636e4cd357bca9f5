/*
 * Walks the chunks of a RIFF file up to the sample data and works out the playing time from the
 * format and the data chunk's size, without reading a sample. Numbers are put together byte by
 * byte, so the host's byte order does not matter.
 */
#include "platform/audio/wav_info.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

Result<WavInfo> readWavInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<WavInfo>::failure(path + ": cannot be read");
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return Result<WavInfo>::failure(path + ": not a RIFF WAVE file");
    WavInfo info;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return Result<WavInfo>::failure(path + ": short format chunk");
            if (le16(fmt) != 1) return Result<WavInfo>::failure(path + ": not PCM");
            info.channels = le16(fmt + 2);
            info.sampleRate = static_cast<int>(le32(fmt + 4));
            info.bitsPerSample = le16(fmt + 14);
            haveFormat = true;
            // 16 bytes of the chunk are already read. Skip the rest and the pad byte that follows
            // an odd size: size 18 skips 2, size 19 skips 3 + 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The length needs the format first, and these checks keep the division below from a
            // zero divisor. A rate too large for int has turned negative and is refused here too.
            if (!haveFormat || info.channels <= 0 || info.sampleRate <= 0 ||
                info.bitsPerSample <= 0)
                return Result<WavInfo>::failure(path + ": data before a valid format chunk");
            // 44100 Hz, 2 channels and 16 bits give 176400 bytes per second, so 88200 bytes last
            // 0.5 s.
            double bytesPerSecond =
                double(info.sampleRate) * info.channels * info.bitsPerSample / 8.0;
            info.seconds = size / bytesPerSecond;
            return info;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return Result<WavInfo>::failure(path + ": no data chunk");
}

}  // namespace engine
