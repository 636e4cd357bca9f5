#pragma once

#include <cstdint>
#include <vector>

namespace sounds {

constexpr int kSampleRate = 22050;  // samples per second, mono, for effects and beeps
// The minute-long music loops: their notes and pads need no more, and at half the rate each
// loop is half the size in the content.
constexpr int kMusicRate = 11025;

// A clip being built, as samples from -1 to 1. A looping clip wraps: what a note adds past
// its end comes in again at its start, so tails ring across the seam as they would on the
// next time round.
struct Samples {
    std::vector<float> data;
    int rate = kSampleRate;
    bool wrap = false;

    std::size_t size() const { return data.size(); }
    float& at(std::size_t i) { return data[wrap ? i % data.size() : i]; }
    float seconds() const { return static_cast<float>(data.size()) / static_cast<float>(rate); }
};

enum class Wave { Sine, Triangle, Square, Saw };

// Attack and release in seconds; between them the level decays exponentially at `decay`
// (per second; 0 holds it).
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float release = 0.02f;
};

// Fixed-seed noise, so every run writes the same files.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1) {}
    float next();

  private:
    std::uint32_t m_state;
};

Samples silence(float seconds, int rate = kSampleRate);
// The same, for a loop: see Samples::wrap.
Samples loopOf(float seconds, int rate);
// Adds a note at `start` lasting `length` seconds. `partials` adds the 2nd and 3rd harmonics
// at these levels for a fuller sound.
void addTone(Samples& out, float start, float length, float hz, float level, Wave wave,
             Envelope env, float partial2 = 0, float partial3 = 0);
// A tone whose pitch glides from `hz0` to `hz1`.
void addSweep(Samples& out, float start, float length, float hz0, float hz1, float level,
              Envelope env);
// Noise through a one-pole low-pass (`cutoff` Hz).
void addNoise(Samples& out, float start, float length, float level, float cutoff, Envelope env,
              Noise& noise);
// Scales the clip so its loudest sample reaches `peak`.
void normalise(Samples& s, float peak);

}  // namespace sounds
