// Writes the game's sound clips (mono, 22 kHz, 16-bit WAV) into a folder, content/clips by
// default. The output is committed; run it again after changing a sound:
//   build/tools/sounds/make_sounds content/clips

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/sounds/synth.h"
#include "tools/sounds/wav_writer.h"

namespace sounds {
namespace {

float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// The countdown beeps: three short ones and a longer, higher one for "GO".
Samples beep() {
    Samples s = silence(0.2f);
    addTone(s, 0, 0.2f, 880, 1, Wave::Sine, {0.004f, 6, 0.04f}, 0.25f);
    normalise(s, 0.8f);
    return s;
}

Samples beepGo() {
    Samples s = silence(0.5f);
    addTone(s, 0, 0.5f, 1320, 1, Wave::Sine, {0.004f, 3, 0.08f}, 0.25f, 0.1f);
    normalise(s, 0.85f);
    return s;
}

Samples click() {
    Noise n(7);
    Samples s = silence(0.05f);
    addTone(s, 0, 0.05f, 2000, 0.8f, Wave::Sine, {0.0005f, 90, 0.01f});
    addNoise(s, 0, 0.02f, 0.5f, 5000, {0.0005f, 200, 0.005f}, n);
    normalise(s, 0.8f);
    return s;
}

// The garage arrows: a softer, lower tick.
Samples clickSoft() {
    Samples s = silence(0.06f);
    addTone(s, 0, 0.06f, 1200, 1, Wave::Triangle, {0.001f, 70, 0.015f});
    normalise(s, 0.6f);
    return s;
}

Samples coin() {
    Samples s = silence(0.45f);
    addTone(s, 0, 0.09f, midi(83), 1, Wave::Square, {0.002f, 0, 0.01f});
    addTone(s, 0.08f, 0.37f, midi(88), 1, Wave::Square, {0.002f, 7, 0.08f});
    normalise(s, 0.7f);
    return s;
}

Samples boxSmash() {
    Noise n(11);
    Samples s = silence(0.55f);
    addTone(s, 0, 0.25f, 90, 0.9f, Wave::Sine, {0.002f, 14, 0.05f});
    addNoise(s, 0, 0.5f, 1, 2500, {0.001f, 9, 0.1f}, n);
    // Splinters: short bright bursts after the hit.
    for (int i = 0; i < 5; ++i)
        addNoise(s, 0.05f + 0.06f * static_cast<float>(i), 0.03f, 0.5f, 7000, {0.001f, 60, 0.01f},
                 n);
    normalise(s, 0.9f);
    return s;
}

Samples crash() {
    Noise n(23);
    Samples s = silence(1.3f);
    addNoise(s, 0, 1.25f, 1, 1800, {0.002f, 3.5f, 0.2f}, n);
    addTone(s, 0, 0.6f, 60, 1, Wave::Sine, {0.002f, 6, 0.1f});
    // Bent metal rings at pitches that are not harmonics of one another.
    for (float hz : {340.0f, 533.0f, 817.0f})
        addTone(s, 0.02f, 1.1f, hz, 0.25f, Wave::Sine, {0.003f, 4, 0.2f});
    normalise(s, 0.9f);
    return s;
}

// The level's end: a rising arpeggio and a held major chord.
Samples complete() {
    Samples s = silence(1.6f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addTone(s, 0.13f * static_cast<float>(i), 0.25f, midi(notes[i]), 0.7f, Wave::Square,
                {0.003f, 4, 0.05f});
    for (int n : {72, 76, 79, 84})
        addTone(s, 0.55f, 1.0f, midi(n), 0.45f, Wave::Triangle, {0.01f, 2, 0.3f}, 0.2f);
    normalise(s, 0.85f);
    return s;
}

// A two-second loop: 55 Hz and the envelope's 4 Hz both fit it exactly, so the ends meet.
Samples engineHum() {
    Samples s = silence(2.0f);
    constexpr float kPi = 3.14159265f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float v = 0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(2 * kPi * 55 * static_cast<float>(k) * t) / static_cast<float>(k);
        v += 0.5f * std::sin(2 * kPi * 110 * t);
        s[i] = v * (1 + 0.15f * std::sin(2 * kPi * 4 * t));
    }
    normalise(s, 0.5f);
    return s;
}

// Four seconds at 120 beats a minute: C, G, A minor and F, a chord a second, with bass,
// arpeggio and hats. Every note ends inside the loop, so it repeats without a seam.
Samples musicDay() {
    Noise n(5);
    Samples s = silence(4.0f);
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    for (int c = 0; c < 4; ++c) {
        float bar = static_cast<float>(c);
        addTone(s, bar, 0.48f, midi(chords[c][0] - 12), 0.6f, Wave::Sine, {0.005f, 3, 0.05f}, 0.3f);
        addTone(s, bar + 0.5f, 0.48f, midi(chords[c][0] - 12), 0.5f, Wave::Sine, {0.005f, 3, 0.05f},
                0.3f);
        const int arp[4] = {chords[c][0], chords[c][1], chords[c][2], chords[c][0] + 12};
        for (int i = 0; i < 4; ++i)
            addTone(s, bar + 0.25f * static_cast<float>(i), 0.22f, midi(arp[i] + 12), 0.35f,
                    Wave::Triangle, {0.004f, 6, 0.04f});
        for (int i = 0; i < 2; ++i)
            addNoise(s, bar + 0.25f + 0.5f * static_cast<float>(i), 0.04f, 0.12f, 7000,
                     {0.001f, 60, 0.01f}, n);
    }
    normalise(s, 0.6f);
    return s;
}

// Four seconds of slow pads in A minor, F, C and E, with a soft bell line above.
Samples musicNight() {
    Samples s = silence(4.0f);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 55, 64}, {52, 56, 59}};
    const int bells[8] = {76, 72, 77, 72, 79, 76, 80, 76};
    for (int c = 0; c < 4; ++c) {
        float bar = static_cast<float>(c);
        for (int note : chords[c])
            addTone(s, bar, 0.98f, midi(note), 0.3f, Wave::Sine, {0.2f, 0, 0.35f}, 0.1f);
        addTone(s, bar, 0.95f, midi(chords[c][0] - 12), 0.4f, Wave::Triangle, {0.05f, 1.5f, 0.3f});
        for (int i = 0; i < 2; ++i)
            addTone(s, bar + 0.5f * static_cast<float>(i), 0.45f, midi(bells[c * 2 + i]), 0.18f,
                    Wave::Sine, {0.005f, 5, 0.1f}, 0, 0.15f);
    }
    normalise(s, 0.55f);
    return s;
}

// Eight seconds at 96 beats a minute under the menus: F, D minor, B flat and C, two seconds a
// chord, a soft pad, a walking bass and a plucked line; it loops without a seam like the others.
Samples musicMenu() {
    Samples s = silence(8.0f);
    const int chords[4][3] = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}};
    const float beat = 60.0f / 96.0f * 0.8f;  // the plucks a little faster than the beat
    for (int c = 0; c < 4; ++c) {
        float bar = 2.0f * static_cast<float>(c);
        for (int note : chords[c])
            addTone(s, bar, 1.95f, midi(note), 0.22f, Wave::Sine, {0.3f, 0, 0.5f}, 0.1f);
        addTone(s, bar, 0.9f, midi(chords[c][0] - 12), 0.45f, Wave::Triangle, {0.01f, 2, 0.2f});
        addTone(s, bar + 1, 0.9f, midi(chords[c][2] - 12), 0.4f, Wave::Triangle, {0.01f, 2, 0.2f});
        const int line[4] = {chords[c][2] + 12, chords[c][1] + 12, chords[c][0] + 12,
                             chords[c][1] + 12};
        for (int i = 0; i < 4; ++i)
            addTone(s, bar + beat * static_cast<float>(i), beat * 0.9f, midi(line[i]), 0.25f,
                    Wave::Triangle, {0.004f, 5, 0.05f});
    }
    normalise(s, 0.5f);
    return s;
}

struct Clip {
    const char* name;
    std::function<Samples()> make;
};

}  // namespace
}  // namespace sounds

int main(int argc, char** argv) {
    using namespace sounds;
    std::string dir = argc > 1 ? argv[1] : "content/clips";
    const Clip clips[] = {
        {"beep", beep},
        {"beep_go", beepGo},
        {"click", click},
        {"click_soft", clickSoft},
        {"coin", coin},
        {"box_smash", boxSmash},
        {"crash", crash},
        {"complete", complete},
        {"engine_hum", engineHum},
        {"music_day", musicDay},
        {"music_night", musicNight},
        {"music_menu", musicMenu},
    };
    for (const Clip& c : clips) {
        std::string path = dir + "/" + c.name + ".wav";
        Samples s = c.make();
        if (!writeWav(path, s)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", path.c_str(), static_cast<double>(s.size()) / kSampleRate);
    }
    return 0;
}
