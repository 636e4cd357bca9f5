/*
 * Builds clips by adding tones, sweeps and filtered noise on top of what a buffer already holds.
 * Each adder asks span for its sample range, then shapes the samples with envelopeAt, counting
 * time from the note's own start. Sums may pass 1 along the way, so normalise belongs after the
 * last addition. Noise generators are passed by reference and move on with each sample, so
 * reordering noise calls changes the result.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

constexpr float kPi = 3.14159265358979f;

// The three factors multiply, so decay also runs during attack and release. With length 0.2, decay
// 6 and release 0.04, at 0.18 s the release gives 0.5 and the decay 0.34, hence 0.17.
float envelopeAt(float t, float length, const Envelope& e) {
    float a = e.attack > 0 ? std::min(1.0f, t / e.attack) : 1.0f;
    float r = e.release > 0 ? std::clamp((length - t) / e.release, 0.0f, 1.0f) : 1.0f;
    float d = e.decay > 0 ? std::exp(-e.decay * t) : 1.0f;
    return a * r * d;
}

// phase counts cycles, not radians; only its fraction matters.
float waveAt(Wave w, float phase) {
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * p);
        case Wave::Triangle:
            return 1 - 4 * std::abs(p - 0.5f);
        case Wave::Square: {
            // A few odd harmonics: a square that does not alias at these pitches.
            float s = 0;
            for (int k = 1; k <= 7; k += 2)
                s += std::sin(2 * kPi * p * static_cast<float>(k)) / static_cast<float>(k);
            return s * 0.9f;
        }
        case Wave::Saw: {
            float s = 0;
            for (int k = 1; k <= 8; ++k)
                s += std::sin(2 * kPi * p * static_cast<float>(k)) / static_cast<float>(k);
            return s * 0.55f;
        }
    }
    return 0;
}

// The sample range [first, last) of a span of time, within the clip.
void span(const Samples& out, float start, float length, std::size_t& first, std::size_t& last) {
    const auto rate = static_cast<float>(out.rate);
    first = static_cast<std::size_t>(std::max(0.0f, start) * rate);
    last = static_cast<std::size_t>((start + length) * rate);
    // A wrapping clip keeps an end past its size, and Samples::at folds those indices back to the
    // start.
    if (!out.wrap) last = std::min(out.size(), last);
}

}  // namespace

// Xorshift never leaves zero, which is why the constructor swaps a zero seed for 1.
float Noise::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
}

Samples silence(float seconds, int rate) {
    Samples s;
    s.rate = rate;
    s.data.assign(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
    return s;
}

Samples loopOf(float seconds, int rate) {
    Samples s = silence(seconds, rate);
    s.wrap = true;
    return s;
}

void addTone(Samples& out, float start, float length, float hz, float level, Wave wave,
             Envelope env, float partial2, float partial3) {
    const auto rate = static_cast<float>(out.rate);
    std::size_t first = 0, last = 0;
    span(out, start, length, first, last);
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / rate;
        float phase = hz * t;
        float v = waveAt(wave, phase) + partial2 * std::sin(2 * kPi * 2 * phase) +
                  partial3 * std::sin(2 * kPi * 3 * phase);
        out.at(i) += v * level * envelopeAt(t, length, env);
    }
}

void addSweep(Samples& out, float start, float length, float hz0, float hz1, float level,
              Envelope env) {
    const auto rate = static_cast<float>(out.rate);
    std::size_t first = 0, last = 0;
    span(out, start, length, first, last);
    float phase = 0;
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / rate;
        float hz = hz0 + (hz1 - hz0) * (t / length);
        // Phase is summed step by step because the pitch changes; hz * t would glide twice as far,
        // so 120 to 45 would end at -30.
        phase += hz / rate;
        out.at(i) += std::sin(2 * kPi * phase) * level * envelopeAt(t, length, env);
    }
}

void addNoise(Samples& out, float start, float length, float level, float cutoff, Envelope env,
              Noise& noise) {
    const auto rate = static_cast<float>(out.rate);
    std::size_t first = 0, last = 0;
    span(out, start, length, first, last);
    // The filter's step depends on the rate, keeping the cutoff in Hz: 2500 gives about 0.51 at
    // 22050 and 0.76 at 11025.
    float k = 1 - std::exp(-2 * kPi * cutoff / rate);
    float y = 0;
    for (std::size_t i = first; i < last; ++i) {
        float t = static_cast<float>(i - first) / rate;
        y += (noise.next() - y) * k;
        out.at(i) += y * level * envelopeAt(t, length, env);
    }
}

void normalise(Samples& s, float peak) {
    float m = 0;
    for (float v : s.data) m = std::max(m, std::abs(v));
    // A silent clip stays as it is, avoiding a division by zero.
    if (m <= 0) return;
    for (float& v : s.data) v *= peak / m;
}

}  // namespace sounds
