#pragma once

#include <string>

#include "platform/core/result.h"

namespace engine {

// The format of a PCM WAV file, read from its header.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;  // samples per second
    int bitsPerSample = 0;
    double seconds = 0;
};

Result<WavInfo> readWavInfo(const std::string& path);

}  // namespace engine
