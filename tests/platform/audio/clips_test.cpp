#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/wav_info.h"
#include "platform/core/log.h"

namespace engine::testing {
namespace {

struct ClipCase {
    const char* name;
    double maxSeconds;
};
// Every clip the game's content is built from, with its longest allowed length.
const ClipCase kClips[] = {
    {"beep", 0.5},     {"beep_go", 1},   {"click", 0.2},     {"click_soft", 0.2},
    {"coin", 1},       {"box_smash", 1}, {"crash", 2},       {"complete", 2.5},
    {"engine_hum", 4}, {"music_day", 8}, {"music_night", 8},
};

std::string clipPath(const char* name) {
    return std::string(TEST_CONTENT_DIR) + "/clips/" + name + ".wav";
}

TEST(ClipsTest, EveryClipIsASmallMono22kHz16BitFile) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        Result<WavInfo> info = readWavInfo(clipPath(c.name));
        ASSERT_TRUE(info.ok()) << info.error();
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->sampleRate, 22050);
        EXPECT_EQ(info->bitsPerSample, 16);
        EXPECT_GT(info->seconds, 0.02);
        EXPECT_LE(info->seconds, c.maxSeconds);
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
