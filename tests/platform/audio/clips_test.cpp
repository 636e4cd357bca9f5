#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/wav_info.h"
#include "platform/core/log.h"

namespace engine::testing {
namespace {

struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    int rate;   // samples per second
    bool loop;  // played looping: its end must run into its start
};
// Every clip the game's content is built from, with its allowed length.
const ClipCase kClips[] = {
    {"beep", 0.02, 0.5, 22050, false},
    {"beep_go", 0.02, 1, 22050, false},
    {"click", 0.02, 0.2, 22050, false},
    {"click_soft", 0.02, 0.2, 22050, false},
    {"coin", 0.02, 1, 22050, false},
    {"box_smash", 0.02, 1, 22050, false},
    {"crash", 0.02, 2, 22050, false},
    {"complete", 0.02, 2.5, 22050, false},
    {"thump", 0.02, 1, 22050, false},
    {"whoosh", 0.02, 1.5, 22050, false},
    {"engine_hum", 0.5, 4, 22050, true},
    {"screech", 0.5, 2, 22050, true},
    // The music lasts over a minute, so that a level does not hear the same bars every few
    // seconds, at half the rate of the effects to keep the content small.
    {"music_day", 60, 70, 11025, true},
    {"music_night", 60, 70, 11025, true},
    {"music_menu", 60, 70, 11025, true},
};

std::string clipPath(const char* name) {
    return std::string(TEST_CONTENT_DIR) + "/clips/" + name + ".wav";
}

// The 16-bit samples of one of our clips: the sound tool writes the plain 44-byte header.
std::vector<int> samplesOf(const char* name) {
    std::ifstream in(clipPath(name), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> out;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    return out;
}

TEST(ClipsTest, EveryClipIsASmallMono16BitFileOfItsLength) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        Result<WavInfo> info = readWavInfo(clipPath(c.name));
        ASSERT_TRUE(info.ok()) << info.error();
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->bitsPerSample, 16);
        EXPECT_GE(info->seconds, c.minSeconds);
        EXPECT_LE(info->seconds, c.maxSeconds);
    }
}

// A loop clicks where its last sample jumps to its first. The jump across the seam must be no
// bigger than the steps the clip takes anyway, sample to sample.
TEST(ClipsTest, LoopsRunFromTheirEndIntoTheirStartWithoutAJump) {
    for (const ClipCase& c : kClips) {
        if (!c.loop) continue;
        SCOPED_TRACE(c.name);
        std::vector<int> s = samplesOf(c.name);
        ASSERT_GT(s.size(), 1000u);
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), usual)
            << "the seam jumps by " << std::abs(s.front() - s.back());
    }
}

TEST(ClipsTest, TheMixerPlaysEveryClipOnASilentDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log log;
    log.setEchoToStderr(false);
    auto opened = openMixerBackend(log);
    if (!opened.ok()) GTEST_SKIP() << opened.error();
    AudioBackend& mixer = *opened.value();
    std::vector<VoiceId> voices;
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        PlayRequest r;
        r.clip = c.name;
        r.path = clipPath(c.name);
        r.loop = true;
        VoiceId v = mixer.start(r);
        ASSERT_NE(v, 0u) << ::testing::PrintToString(log.captured());
        EXPECT_TRUE(mixer.playing(v));
        voices.push_back(v);
    }
    mixer.pauseAll();
    EXPECT_TRUE(mixer.playing(voices[0])) << "paused voices keep their place";
    mixer.resumeAll();
    for (VoiceId v : voices) mixer.stop(v);
    for (VoiceId v : voices) EXPECT_FALSE(mixer.playing(v));

    PlayRequest missing;
    missing.clip = "missing";
    missing.path = clipPath("missing");
    EXPECT_EQ(mixer.start(missing), 0u);
    EXPECT_FALSE(log.captured().empty());
}

// Headless runs play through the null backend for hours; its record of started sounds keeps
// the latest only (it used to keep every request of the run).
TEST(NullAudio, TheRecordOfStartedSoundsStaysBounded) {
    NullAudioBackend sound;
    const std::size_t total = 5 * NullAudioBackend::kStartedKept + 3;
    for (std::size_t i = 0; i < total; ++i) {
        PlayRequest r;
        r.clip = "c" + std::to_string(i);
        sound.stop(sound.start(r));
    }
    EXPECT_GE(sound.started().size(), NullAudioBackend::kStartedKept);
    EXPECT_LE(sound.started().size(), 2 * NullAudioBackend::kStartedKept);
    EXPECT_EQ(sound.started().back().clip, "c" + std::to_string(total - 1));
}

}  // namespace
}  // namespace engine::testing
