#pragma once

#include <array>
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

enum class AudioCategory { Sound = 0, Music = 1 };

// The game's sound: clips from content/clips/<name>.wav played by audio sources, a master
// volume with one volume each for music and for every other sound, and a pause of everything while
// the app is in the background. Found by components as engine().service<Audio>(). Sound is not game
// time: a paused game (time scale 0) keeps playing; only pauseAll() stops it.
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
    // 0 to 1; the player's two sliders. Music is the own clip of a source marked as music;
    // everything else is sound. Heard at once, by voices already playing too.
    void setCategoryVolume(AudioCategory category, float volume);
    float categoryVolume(AudioCategory category) const {
        return m_category[static_cast<int>(category)];
    }

    // While the window is in the background. Voices keep their place and go on at resume.
    void pauseAll();
    void resumeAll();
    bool paused() const { return m_paused; }

    bool hasClip(const AudioClip& clip) const;
    AudioBackend& backend() { return *m_backend; }

    // For AudioSource. `volume` is the voice's own, before the master volume.
    VoiceId start(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot,
                  AudioCategory category = AudioCategory::Sound);
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, float volume);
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
    struct Voice;
    float heard(const Voice& v) const;
    void applyVolumes();

    Engine& m_engine;
    std::unique_ptr<AudioBackend> m_backend;
    float m_master = 1;
    std::array<float, 2> m_category{1, 1};
    bool m_paused = false;
    struct Voice {
        float volume;            // its own, before the master volume
        Ref<AudioSource> owner;  // set for a source's own clip, whose volume may change
        AudioCategory category = AudioCategory::Sound;
    };
    std::unordered_map<VoiceId, Voice> m_voices;
    std::vector<Ref<AudioSource>> m_autoPlay;
    mutable std::unordered_map<std::string, ClipFile> m_clips;
    Provided<Audio> m_provided{m_engine, this};
};

}  // namespace engine
