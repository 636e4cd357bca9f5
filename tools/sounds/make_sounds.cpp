// Writes the game's sound clips (mono 16-bit WAV, 22 kHz; the music at 11 kHz) into a folder,
// content/clips by default. The output is committed; run it again after changing a sound:
//   build/tools/sounds/make_sounds content/clips

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/sounds/music.h"
#include "tools/sounds/synth.h"
#include "tools/sounds/wav_writer.h"

namespace sounds {
namespace {

// The countdown beeps: three short ones and a longer, higher one for "GO".
Samples beep() {
    Samples s = silence(0.2f);
    addTone(s, 0, 0.2f, 880, 1, Wave::Sine, {0.004f, 6, 0.04f}, 0.25f);
    normalise(s, 0.8f);
    return s;
}

// "GO": not a fourth number but a start signal, an octave above the beeps and held, with a
// fifth on top.
Samples beepGo() {
    Samples s = silence(0.7f);
    addTone(s, 0, 0.7f, 1760, 1, Wave::Square, {0.004f, 2.5f, 0.12f});
    addTone(s, 0, 0.7f, 2637, 0.5f, Wave::Sine, {0.004f, 2.5f, 0.12f});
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

// A chime: two bell notes a fourth apart, each with the bright, slightly sharp partials of a
// small bell, ringing out.
Samples coin() {
    Samples s = silence(0.6f);
    const float notes[2] = {midi(88), midi(93)};
    for (int i = 0; i < 2; ++i) {
        const float at = 0.07f * static_cast<float>(i);
        addTone(s, at, 0.55f - at, notes[i], 1, Wave::Sine, {0.001f, 7, 0.05f});
        addTone(s, at, 0.3f, notes[i] * 2.76f, 0.35f, Wave::Sine, {0.001f, 14, 0.03f});
        addTone(s, at, 0.15f, notes[i] * 5.4f, 0.15f, Wave::Sine, {0.001f, 25, 0.02f});
    }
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
        s.at(i) = v * (1 + 0.15f * std::sin(2 * kPi * 4 * t));
    }
    normalise(s, 0.5f);
    return s;
}

// Tyres sliding: a high squeal that wavers, over hiss; a one-second loop whose partials all
// fit it, so it repeats without a seam.
Samples screech() {
    Noise n(31);
    Samples s = loopOf(1.0f, kSampleRate);
    constexpr float kPi = 3.14159265f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float wobble = 0.6f + 0.4f * std::sin(2 * kPi * 7 * t);
        s.at(i) = wobble * (std::sin(2 * kPi * 1450 * t) + 0.6f * std::sin(2 * kPi * 1910 * t) +
                            0.3f * std::sin(2 * kPi * 2830 * t));
    }
    addNoise(s, 0, 1.0f, 0.8f, 6000, {0, 0, 0}, n);
    normalise(s, 0.6f);
    return s;
}

// A landing: a low thud with a little rattle.
Samples thump() {
    Noise n(41);
    Samples s = silence(0.4f);
    addSweep(s, 0, 0.35f, 110, 40, 1, {0.002f, 10, 0.05f});
    addNoise(s, 0, 0.15f, 0.5f, 900, {0.001f, 30, 0.03f}, n);
    normalise(s, 0.85f);
    return s;
}

// A force pad: air rushing past, rising and falling.
Samples whoosh() {
    Noise n(53);
    Samples s = silence(0.8f);
    for (int i = 0; i < 8; ++i) {
        float at = 0.08f * static_cast<float>(i);
        float rise = 1 - std::abs(static_cast<float>(i) - 3.5f) / 4;
        addNoise(s, at, 0.2f, 0.3f + 0.7f * rise, 600 + 2600 * rise, {0.05f, 0, 0.08f}, n);
    }
    addSweep(s, 0, 0.7f, 180, 520, 0.15f, {0.2f, 0, 0.3f});
    normalise(s, 0.75f);
    return s;
}

// The three loops last over a minute each, as four sections that build up and fall back.
// Day: bright, 120 beats a minute, C G Am F Am F C G.
Samples musicDay() {
    Song song;
    song.bpm = 120;
    song.bars = 32;
    song.chords = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60},
                   {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    song.lead = Wave::Square;
    song.seed = 5;
    return arrange(song);
}

// Night: slower and softer, 90 beats a minute, Am F C E, slow pads and a bell-like lead.
Samples musicNight() {
    Song song;
    song.bpm = 90;
    song.bars = 24;
    song.chords = {{57, 60, 64}, {53, 57, 60}, {48, 55, 64}, {52, 56, 59}};
    song.lead = Wave::Sine;
    song.arpeggio = Wave::Sine;
    song.padAttack = 1.0f;
    song.bassLevel = 0.4f;
    song.seed = 17;
    return arrange(song);
}

// Menus: 96 beats a minute, F Dm Bb C, no drums.
Samples musicMenu() {
    Song song;
    song.bpm = 96;
    song.bars = 26;
    song.chords = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}};
    song.drums = false;
    song.seed = 29;
    return arrange(song);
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
        {"screech", screech},
        {"thump", thump},
        {"whoosh", whoosh},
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
        std::printf("%s: %.2f s\n", path.c_str(), static_cast<double>(s.seconds()));
    }
    return 0;
}
