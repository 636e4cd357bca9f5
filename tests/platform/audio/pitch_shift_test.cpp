#include "platform/audio/pitch_shift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine::testing {
namespace {

// A 100-frame loop whose left channel counts 0, 100, 200 ... and whose right is its negative,
// so every output sample says where in the loop it was read.
std::vector<std::int16_t> countingLoop() {
    std::vector<std::int16_t> s;
    for (int f = 0; f < 100; ++f) {
        s.push_back(static_cast<std::int16_t>(f * 100));
        s.push_back(static_cast<std::int16_t>(-f * 100));
    }
    return s;
}

TEST(PitchShift, ReadsTheLoopAtItsPitchAndGoesRoundItWithoutAJump) {
    struct Case {
        const char* name;
        float pitch;
        double start;  // frames into the loop
        // The left sample expected at output frame f.
        float (*expected)(int f);
    };
    const Case cases[] = {
        {"as recorded: the clip itself, round and round", 1, 0,
         [](int f) { return float(f % 100 * 100); }},
        {"an octave up: every other frame", 2, 0, [](int f) { return float(2 * f % 100 * 100); }},
        // Half speed falls between frames: the mean of the two, also across the seam, where
        // the last frame (9900) leads back into the first (0).
        {"an octave down, across the seam", 0.5f, 98,
         [](int f) {
             const double at = 98 + 0.5 * f;
             const int i = int(at) % 100, next = (i + 1) % 100;
             return float(i * 100 + (next * 100 - i * 100) * (at - int(at)));
         }},
    };
    const std::vector<std::int16_t> loop = countingLoop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PitchShift shift;
        shift.data = loop.data();
        shift.frames = 100;
        shift.position = c.start;
        shift.pitch = c.pitch;
        // Filled in two calls, as the mixer asks for one buffer after another.
        std::vector<std::int16_t> out(2 * 250);
        PitchShift::apply(0, out.data(), 2 * 100 * 2, &shift);
        PitchShift::apply(0, out.data() + 2 * 100, 2 * 150 * 2, &shift);
        for (int f = 0; f < 250; ++f) {
            ASSERT_NEAR(out[2 * f], c.expected(f), 1) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], -out[2 * f]) << "frame " << f;
        }
    }
}

}  // namespace
}  // namespace engine::testing
