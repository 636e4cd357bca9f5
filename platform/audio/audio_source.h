#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/component_table.h"

namespace engine {

class Audio;

// A place sounds come from: its own clip (music, an engine hum) that plays, loops and stops,
// and any number of one-shots (clicks, beeps) played over it. Hiding or destroying the object
// silences it.
class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;  // 0 to 1
    // Playback speed of the own clip when it loops, which code may change while it plays (an
    // engine note rising with the revs): 0.25 to 4, 1 as recorded.
    float pitch = 1;
    bool loop = false;
    // The own clip is music: the music volume scales it besides the master volume.
    bool music = false;
    // Start the own clip each time the object is shown, at the end of that frame; a stop()
    // in the same frame, before or after the showing, holds it back (so a component that
    // silences the music at its creation wins, whatever the order of the components).
    bool playOnStart = false;

    static void describe(ComponentTable<AudioSource>& t);

    // Starts the own clip from its beginning (again, if it was playing).
    void play();
    void stop();
    bool isPlaying() const;
    // Plays `oneShot` once at `volume` × volumeScale, leaving the own clip alone.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Audio;
    Audio* audio() const;
    void playOneShotNamed(std::string name) { playOneShot(AudioClip{std::move(name)}); }
    void startOwnClip();
    void syncVoice();

    VoiceId m_voice = 0;
    std::vector<VoiceId> m_oneShots;
    float m_playingVolume = -1;
    float m_playingPitch = 1;
    bool m_autoPlayPending = false;
    std::uint64_t m_stoppedInFrame = UINT64_MAX;
};

}  // namespace engine
