/*
 * Resamples a looping 16-bit stereo clip into the mixer's buffer by linear interpolation; apply()
 * turns the byte count into frames and fill() carries its position over to the next call.
 */
#include "platform/audio/pitch_shift.h"

#include <cmath>

namespace engine {

void PitchShift::fill(std::int16_t* out, std::size_t outFrames) {
    if (frames == 0) return;
    const double step = pitch.load(std::memory_order_relaxed);
    const auto total = static_cast<double>(frames);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const auto i = static_cast<std::size_t>(position);
        // The last frame blends into frame 0, so the loop has no gap.
        const std::size_t next = i + 1 < frames ? i + 1 : 0;
        const auto frac = static_cast<float>(position - static_cast<double>(i));
        for (int c = 0; c < kChannels; ++c) {
            const float a = data[i * kChannels + c];
            const float b = data[next * kChannels + c];
            out[f * kChannels + c] = static_cast<std::int16_t>(a + (b - a) * frac);
        }
        position += step;
        // A step can exceed the whole clip: with 4 frames, 3.5 + 6 = 9.5 wraps to 1.5.
        if (position >= total) position = std::fmod(position, total);
    }
}

void PitchShift::apply(int /*channel*/, void* stream, int bytes, void* self) {
    const auto outFrames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * kChannels);
    static_cast<PitchShift*>(self)->fill(static_cast<std::int16_t*>(stream), outFrames);
}

}  // namespace engine
