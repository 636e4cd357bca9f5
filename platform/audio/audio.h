#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace engine {

class AudioSource;

// The game's sound: clips from content/clips/<name>.wav played by audio sources, a master
// volume over everything, a music volume over the sources marked as music and a sound volume
// over the rest, and a pause of
// everything while the app is in the background. Found by components as engine().service<Audio>().
// Sound is not game time: a paused game (time scale 0) keeps playing; only pauseAll() stops it.
class Audio : public System {
  public:
    // Registers itself with the engine (as a system and as the Audio service); it must outlive
    // the engine's frames and be destroyed before the engine.
    Audio(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // 0 to 1; scales every voice, playing or to come.
    void setMasterVolume(float volume);
    float masterVolume() const { return m_master; }
    // 0 to 1; scales, under the master volume, the own clips of sources marked `music`. The
    // settings' music slider sets it.
    void setMusicVolume(float volume);
    float musicVolume() const { return m_music; }
    // 0 to 1; the same over everything else (one-shots, engine notes, clicks): the settings'
    // sound slider.
    void setSoundVolume(float volume);
    float soundVolume() const { return m_sound; }

    // While the window is in the background. Voices keep their place and go on at resume.
    void pauseAll();
    void resumeAll();
    bool paused() const { return m_paused; }

    bool hasClip(const AudioClip& clip) const;
    AudioBackend& backend() { return *m_backend; }

    // For AudioSource. `volume` is the voice's own, before the master and music volumes.
    VoiceId start(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot,
                  float pitch = 1);
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, float volume);
    void setPitch(VoiceId voice, float pitch);
    bool playing(VoiceId voice) const;
    // The source's own clip starts at the end of this frame unless the source is stopped or
    // played before then.
    void playAtEndOfFrame(AudioSource& source);

    void endOfFrame() override;

  private:
    struct ClipFile {
        bool known;
        std::string path;
    };
    const ClipFile& clipFile(const std::string& name) const;

    Engine& m_engine;
    std::unique_ptr<AudioBackend> m_backend;
    float heard(float volume, bool music) const {
        return volume * m_master * (music ? m_music : m_sound);
    }
    void applyVolumes();

    float m_master = 1;
    float m_music = 1;
    float m_sound = 1;
    bool m_paused = false;
    struct Voice {
        float volume;            // its own, before the master and music volumes
        bool music;              // the own clip of a music source
        Ref<AudioSource> owner;  // set for a source's own clip, whose volume may change
    };
    std::unordered_map<VoiceId, Voice> m_voices;
    std::vector<Ref<AudioSource>> m_autoPlay;
    mutable std::unordered_map<std::string, ClipFile> m_clips;
    Provided<Audio> m_provided{m_engine, this};
};

}  // namespace engine
