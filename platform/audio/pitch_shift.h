#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

// SDL_mixer has no pitch of its own. A looping voice gets this as a channel effect: it ignores
// what the mixer read for the channel and reads the clip itself at `pitch` frames per output
// frame, going round the loop with its own position; the channel's volume still applies after
// it. At pitch 1 it gives what the mixer would have. The mixer's thread runs fill(); the pitch
// may change from the game's thread meanwhile.
struct PitchShift {
    static constexpr int kChannels = 2;  // interleaved stereo, as the mixer converts clips
    const std::int16_t* data = nullptr;
    std::size_t frames = 0;
    double position = 0;  // frames into the clip
    std::atomic<float> pitch{1};

    void fill(std::int16_t* out, std::size_t outFrames);
    // The signature SDL_mixer calls effects with; `self` is the PitchShift.
    static void apply(int channel, void* stream, int bytes, void* self);
};

}  // namespace engine
