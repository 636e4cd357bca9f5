/*
 * Turns a chord progression into a loop by mixing voices bar by bar into one buffer. For each bar,
 * arrange works out the start, chord and section, and the section decides which voices add their
 * notes. The voices only add samples, so they can overlap, and the level is settled once at the
 * end. Notes that run past the last bar land at the start, because the buffer wraps.
 */
#include "tools/sounds/music.h"

#include <cmath>

namespace sounds {

namespace {

constexpr int kBeats = 4;  // a bar
constexpr int kSections = 4;

struct Bar {
    float start;  // seconds
    float beat;   // seconds
    std::array<int, 3> chord;
    int section;
};

// Each chord lasts 2% longer than its bar, so its release overlaps the next chord's attack; in a 2
// s bar that is 0.04 s.
void pad(Samples& s, const Song& song, const Bar& b) {
    const float length = b.beat * kBeats;
    const float level = b.section == 0 ? 0.3f : 0.22f;
    for (int note : b.chord)
        addTone(s, b.start, length * 1.02f, midi(note), level, Wave::Sine,
                {song.padAttack * b.beat, 0, 0.4f * b.beat}, 0.12f);
}

void bass(Samples& s, const Song& song, const Bar& b) {
    const int root = b.chord[0] - 12;
    // Root on the beats, the fifth leading back on the last eighth.
    for (int i = 0; i < kBeats; ++i)
        addTone(s, b.start + b.beat * static_cast<float>(i), b.beat * 0.9f, midi(root),
                song.bassLevel, Wave::Sine, {0.005f, 3, 0.05f}, 0.35f);
    addTone(s, b.start + b.beat * 3.5f, b.beat * 0.45f, midi(b.chord[2] - 12),
            song.bassLevel * 0.7f, Wave::Sine, {0.005f, 4, 0.04f}, 0.35f);
}

void arpeggio(Samples& s, const Song& song, const Bar& b) {
    const int notes[4] = {b.chord[0], b.chord[1], b.chord[2], b.chord[1]};
    for (int i = 0; i < 2 * kBeats; ++i)
        addTone(s, b.start + b.beat * 0.5f * static_cast<float>(i), b.beat * 0.45f,
                midi(notes[i % 4] + 12), 0.18f, song.arpeggio, {0.004f, 6, 0.04f});
}

// A line over the chord's notes an octave up, moving by small steps, with rests.
void lead(Samples& s, const Song& song, const Bar& b, Noise& n, int& step) {
    for (int i = 0; i < kBeats; ++i) {
        float r = n.next();
        if (r > 0.55f) continue;  // a rest
        // step lives in arrange and carries over from bar to bar, so the line goes on from where
        // it stopped. It wraps from the top note towards the bottom: from 4, a step of 2 gives 1.
        step = (step + (r < -0.3f ? 2 : 1)) % 5;
        const int notes[5] = {b.chord[0], b.chord[1], b.chord[2], b.chord[0] + 12, b.chord[1] + 12};
        float length = b.beat * (n.next() > 0.3f ? 1.8f : 0.9f);
        addTone(s, b.start + b.beat * static_cast<float>(i), length, midi(notes[step] + 12), 0.22f,
                song.lead, {0.01f, 2.5f, 0.1f}, 0.15f);
    }
}

void drums(Samples& s, const Bar& b, Noise& n) {
    for (int i = 0; i < kBeats; ++i) {
        const float at = b.start + b.beat * static_cast<float>(i);
        if (i % 2 == 0) addSweep(s, at, 0.18f, 120, 45, 0.55f, {0.002f, 18, 0.03f});
        if (i % 2 == 1 && b.section == 2) {
            addNoise(s, at, 0.14f, 0.3f, 3500, {0.001f, 25, 0.03f}, n);
            addTone(s, at, 0.08f, 190, 0.2f, Wave::Sine, {0.001f, 30, 0.02f});
        }
        for (float half : {0.0f, 0.5f})
            addNoise(s, at + b.beat * half, 0.03f, 0.08f, 5000, {0.001f, 80, 0.01f}, n);
    }
}

}  // namespace

float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

Samples arrange(const Song& song) {
    const float beat = 60.0f / song.bpm;
    Samples s = loopOf(beat * kBeats * static_cast<float>(song.bars), kMusicRate);
    // Drums and lead draw from separate generators, so turning the drums off leaves the melody
    // unchanged.
    Noise rhythm(song.seed * 7 + 3);
    Noise line(song.seed);
    int step = 0;
    for (int bar = 0; bar < song.bars; ++bar) {
        // chords must not be empty, as the bar number is taken modulo its size. When four does not
        // divide the bar count, integer division makes uneven sections: 26 bars give 7, 6, 7 and
        // 6.
        Bar b{beat * kBeats * static_cast<float>(bar), beat,
              song.chords[static_cast<std::size_t>(bar) % song.chords.size()],
              bar * kSections / song.bars};
        pad(s, song, b);
        if (b.section >= 1) bass(s, song, b);
        if (b.section == 1 || b.section == 3) arpeggio(s, song, b);
        if (b.section == 2) lead(s, song, b, line, step);
        if (song.drums && (b.section == 1 || b.section == 2)) drums(s, b, rhythm);
    }
    normalise(s, 0.6f);
    return s;
}

}  // namespace sounds
