/*
 * Checks audio sources from end to end without a sound device. A test loads a scene from JSON
 * text, drives its AudioSource components by name path, and steps whole frames of 1/60 s. The
 * outcome is read in two places: the record of play requests, which keeps what was asked at the
 * moment of a start, and the backend's voices, which show what is playing now and how loud. Voices
 * are addressed by literal ids that count up from 1 in the order of starting, so adding or
 * reordering a play call shifts the ids used further down.
 */
#include <gtest/gtest.h>

#include "tests/platform/audio/audio_test_world.h"

namespace engine::testing {
namespace {

// What the record says of one start: clip, source, own clip or one-shot, frame, volume.
struct Start {
    std::string clip;
    std::string source;
    bool oneShot;
    std::uint64_t frame;  // frames of 1/60 s since the start
    float volume;
    bool operator==(const Start&) const = default;
};

// Reduces each request to the fields a test can write out by hand. Loop and pitch are left out, so
// tests that care about them read the record directly.
std::vector<Start> summary(const std::vector<PlayRequest>& record) {
    std::vector<Start> out;
    for (const auto& r : record) {
        // Rounds rather than truncates: a time summed from steps of 1/60 s may land just below a
        // whole frame, and a cut would then report the frame before.
        auto frame = static_cast<std::uint64_t>(std::lround(r.realTime * 60));
        out.push_back({r.clip, r.source, r.oneShot, frame, r.volume});
    }
    return out;
}

void PrintTo(const Start& s, std::ostream* os) {
    *os << s.clip << " on " << s.source << (s.oneShot ? " one-shot" : " own") << " @" << s.frame
        << " v" << s.volume;
}

using AudioSourceTest = AudioWorld;

TEST_F(AudioSourceTest, TheNullAudioRecordsOwnClipsAndOneShotsWithTheirSourceAndTime) {
    // Click has no volume of its own in the scene, so it shows the default of 1, while HUD's 0.8
    // must turn up in its own clip and its one-shots alike.
    load(
        R"([{"name": "HUD", "components": [{"type": "AudioSource", "clip": "music_day", "loop": true, "volume": 0.8}]},
             {"name": "Menu", "children": [{"name": "Click", "components": [{"type": "AudioSource"}]}]}])");
    frames(1);
    source("HUD").play();
    frames(1);
    source("HUD").playOneShot(AudioClip{"beep"});
    frames(59);
    // The scale given to a one-shot multiplies the source's volume: 0.8 x 0.5 is recorded as 0.4.
    // The frame is 1 + 1 + 59 = 61.
    source("HUD").playOneShot(AudioClip{"beep_go"}, 0.5f);
    // Calls by operation name with the clip as a plain string, which must end in the same kind of
    // one-shot as the direct call.
    engine->callOperation(source("Menu/Click"), "PlayOneShot", std::string("click"));
    frames(1);
    EXPECT_EQ(summary(started()), (std::vector<Start>{
                                      {"music_day", "HUD", false, 1, 0.8f},
                                      {"beep", "HUD", true, 2, 0.8f},
                                      {"beep_go", "HUD", true, 61, 0.4f},
                                      {"click", "Menu/Click", true, 61, 1.0f},
                                  }));
    // The summary drops the loop flag, so it is checked on the raw request.
    EXPECT_TRUE(started()[0].loop);
    EXPECT_TRUE(source("HUD").isPlaying()) << "one-shots leave the own clip playing";
}

TEST_F(AudioSourceTest, OneShotsEndOnTheirOwnAndStopSilencesOnlyTheOwnClip) {
    load(
        R"([{"name": "HUD", "components": [{"type": "AudioSource", "clip": "engine_hum", "loop": true}]}])");
    AudioSource& hud = source("HUD");
    hud.play();
    hud.playOneShot(AudioClip{"complete"});  // 1.6 s long
    frames(30);
    hud.stop();
    EXPECT_FALSE(hud.isPlaying());
    frames(1);
    // The hum took voice 1 and the one-shot voice 2.
    VoiceId jingle = 2;
    EXPECT_TRUE(sound->playing(jingle)) << "the one-shot plays on after stop";
    // The one-shot needs 1.6 x 60 = 96 frames. It has had 31 at the check above and 121 after
    // these.
    frames(90);
    EXPECT_FALSE(sound->playing(jingle)) << "and ends after its 1.6 seconds";
}

TEST_F(AudioSourceTest, AClipToPlayOnStartWaitsForTheEndOfTheFrameSoAStopAtCreationWins) {
    // The stopping component stands once before and once after the source in its object, because
    // creation runs in component order and the stop must win either way. The third object proves
    // that a clip nobody stops does start.
    load(R"([
      {"name": "StopperFirst", "components": [{"type": "StopAtCreation"}, {"type": "AudioSource", "clip": "music_day", "playOnStart": true}]},
      {"name": "StopperAfter", "components": [{"type": "AudioSource", "clip": "music_day", "playOnStart": true}, {"type": "StopAtCreation"}]},
      {"name": "Free", "components": [{"type": "AudioSource", "clip": "music_night", "playOnStart": true, "loop": true}]}])");
    frames(1);
    // Stops the test here on a wrong count, since the next lines index the first entry.
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].source, "Free");
    EXPECT_NEAR(started()[0].realTime, 1.0 / 60, 1e-9) << "at the end of the first frame";
}

TEST_F(AudioSourceTest, HidingASourceSilencesItAndShowingItStartsItsOwnClipAgain) {
    load(
        R"([{"name": "Car", "components": [{"type": "AudioSource", "clip": "engine_hum", "loop": true, "playOnStart": true}]}])");
    frames(1);
    source("Car").playOneShot(AudioClip{"crash"});
    ASSERT_TRUE(source("Car").isPlaying());
    engine->scene().find("Car")->setActive(false);
    EXPECT_FALSE(sound->playing(1));
    EXPECT_FALSE(sound->playing(2)) << "its one-shots go quiet too";
    engine->scene().find("Car")->setActive(true);
    // Showing the object only requests the clip; as with the first start, the frame has to end
    // before it plays.
    frames(1);
    EXPECT_TRUE(source("Car").isPlaying());
    // The hum, the crash and the hum again. A fourth entry would mean that the crash was replayed
    // on showing.
    EXPECT_EQ(started().size(), 3u);
}

TEST_F(AudioSourceTest, MasterVolumeScalesEveryVoiceAndPauseHoldsThemWhereTheyAre) {
    load(
        R"([{"name": "HUD", "components": [{"type": "AudioSource", "clip": "music_day", "loop": true, "volume": 0.5}]}])");
    AudioSource& hud = source("HUD");
    hud.play();
    VoiceId music = 1;
    audio.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(sound->volumeOf(music), 0.25f) << "a playing voice follows the master volume";
    hud.playOneShot(AudioClip{"beep"});  // 0.2 s long
    // The recorded volume already includes the master volume: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(started().back().volume, 0.25f);
    // A plain field write notifies nobody, so the voice takes the new value only when the next
    // frame runs: 1 x 0.5 master.
    hud.volume = 1;
    frames(1);
    EXPECT_FLOAT_EQ(sound->volumeOf(music), 0.5f)
        << "the source's volume, changed by code, reaches its clip";

    audio.pauseAll();
    frames(60);
    EXPECT_TRUE(sound->playing(2)) << "a paused beep does not run out";
    audio.resumeAll();
    // The beep lasts 0.2 x 60 = 12 frames. It had one before the pause and gets 15 now; the 60
    // paused ones must not count, or it would already have ended above.
    frames(15);
    EXPECT_FALSE(sound->playing(2));
    EXPECT_TRUE(hud.isPlaying());
}

// The settings' music slider turns the music down without touching the effects; an engine
// note's pitch, changed by code while it loops, reaches its voice at the frame's end, within
// what the device can play.
TEST_F(AudioSourceTest, MusicVolumeScalesOnlyMusicAndPitchFollowsTheSource) {
    load(
        R"([{"name": "HUD", "components": [{"type": "AudioSource", "clip": "music_day", "loop": true, "music": true, "volume": 0.5}]},
            {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine_hum", "loop": true, "pitch": 0.8}]}])");
    source("HUD").play();
    source("Engine").play();
    const VoiceId music = 1, engineNote = 2;
    EXPECT_FLOAT_EQ(started()[1].pitch, 0.8f) << "the own clip starts at the source's pitch";
    audio.setMusicVolume(0.5f);
    audio.setMasterVolume(0.5f);
    // 0.5 x 0.5 x 0.5.
    EXPECT_FLOAT_EQ(sound->volumeOf(music), 0.125f) << "music: its own x music x master";
    EXPECT_FLOAT_EQ(sound->volumeOf(engineNote), 0.5f) << "not music: its own x master";
    source("HUD").playOneShot(AudioClip{"beep"});
    // 0.5 of the source x 0.5 master. With the music volume applied it would be 0.125.
    EXPECT_FLOAT_EQ(started().back().volume, 0.25f) << "a one-shot on a music source is no music";

    struct Case {
        const char* name;
        float asked;
        float played;
    };
    // Pitches from 0.25 to 4 pass through; values outside are held at the nearer end.
    const Case cases[] = {
        {"rising with the revs", 1.6f, 1.6f},
        {"back to idle", 0.6f, 0.6f},
        {"beyond what the device plays", 9, 4},
        {"below it", 0, 0.25f},
    };
    // The cases share one looping voice that is never restarted, so each shows a change of pitch
    // on a sounding note.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source("Engine").pitch = c.asked;
        frames(1);
        EXPECT_FLOAT_EQ(sound->pitchOf(engineNote), c.played);
    }
}

TEST_F(AudioSourceTest, TheSoundVolumeScalesEverythingButTheMusic) {
    // Both sources loop the same clip and differ in the music flag, which shows that the flag
    // decides which volume applies, not the clip.
    load(R"([
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_day", "loop": true, "music": true}]},
      {"name": "Hum", "components": [{"type": "AudioSource", "clip": "music_day", "loop": true, "volume": 0.5}]}])");
    source("Music").play();
    source("Hum").play();
    const VoiceId music = 1, hum = 2;
    audio.setSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(sound->volumeOf(hum), 0.25f) << "a playing loop that is no music follows it";
    EXPECT_FLOAT_EQ(sound->volumeOf(music), 1);
    source("Music").playOneShot(AudioClip{"beep"});
    // The source's volume of 1 x 0.5 for sound; its own clip stays at 1 above.
    EXPECT_FLOAT_EQ(started().back().volume, 0.5f) << "a one-shot on a music source is sound";
    audio.setSoundVolume(2);
    EXPECT_FLOAT_EQ(audio.soundVolume(), 1) << "kept within 0 to 1";
}

TEST_F(AudioSourceTest, UnknownClipsAreRefusedInSceneFilesAndLoggedWhenCodeAsksForThem) {
    struct Case {
        const char* name;
        std::string component;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        // Names are files under content/clips without the extension.
        {"known clip", R"({"type": "AudioSource", "clip": "coin"})", ""},
        // No such file: the whole scene is refused.
        {"unknown clip", R"({"type": "AudioSource", "clip": "coins"})",
         R"(Test.json: HUD: AudioSource.clip = "coins", expected a known audio clip (no clips/coins.wav))"},
        // The extension is not part of the name.
        {"with extension", R"({"type": "AudioSource", "clip": "coin.wav"})",
         "expected a known audio clip"},
        // Names cannot reach outside the clips folder.
        {"outside the folder", R"({"type": "AudioSource", "clip": "../clips/coin"})",
         "expected a known audio clip"},
        // No clip at all is allowed: a source that only plays one-shots.
        {"no clip", R"({"type": "AudioSource", "clip": null})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The component text is wrapped in a minimal scene; the helper gives back the load error,
        // or a fixed word when the scene loads.
        std::string error = refusal(R"([{"name": "HUD", "components": [)" + c.component + "]}]");
        if (c.message.empty()) {
            EXPECT_EQ(error, "(accepted)");
        } else {
            // Searches for a part of the error, so a case may spell out the full message or just
            // the reason.
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }

    // A clip named in code is not seen by the scene check, so the same bad name gets as far as the
    // play call. There it starts nothing and leaves a log line naming the object.
    load(R"([{"name": "HUD", "components": [{"type": "AudioSource"}]}])");
    source("HUD").playOneShot(AudioClip{"coins"});
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(log.contains("AudioSource on HUD: no clip \"coins\""))
        << ::testing::PrintToString(log.captured());
}

}  // namespace
}  // namespace engine::testing
