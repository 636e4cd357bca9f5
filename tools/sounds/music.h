#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/sounds/synth.h"

namespace sounds {

// A loop of music made from a chord progression: `bars` bars of four beats, the progression
// going round a bar a chord, arranged in four sections that build up and fall back (pad; pad
// and bass with the arpeggio and the kick; everything with the lead; the arpeggio and pad
// again), so that its end leads into its start.
struct Song {
    float bpm = 120;
    int bars = 32;
    std::vector<std::array<int, 3>> chords;  // MIDI notes
    Wave lead = Wave::Triangle;
    Wave arpeggio = Wave::Triangle;
    float padAttack = 0.3f;  // of a beat
    bool drums = true;
    float bassLevel = 0.5f;
    std::uint32_t seed = 1;  // the lead's line
};

// The whole loop at kMusicRate, wrapped so that it repeats without a seam.
Samples arrange(const Song& song);

float midi(int note);

}  // namespace sounds
