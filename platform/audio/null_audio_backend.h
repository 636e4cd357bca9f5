#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/recent_record.h"

namespace engine {

// Plays nothing and records every clip started, for headless runs and tests. A voice counts
// as playing for its clip's length of unpaused real time (for ever when it loops). Voices are
// numbered 1, 2, 3... in the order they start.
class NullAudioBackend : public AudioBackend {
  public:
    // The requests started so far, oldest first; a long run keeps only the latest (at least
    // kStartedKept), so that the record does not grow without end.
    static constexpr std::size_t kStartedKept = 1024;
    const std::vector<PlayRequest>& started() const { return m_started.entries(); }
    void clearRecord() { m_started.clear(); }
    bool paused() const { return m_paused; }

    VoiceId start(const PlayRequest& request) override;
    void stop(VoiceId voice) override { m_voices.erase(voice); }
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    bool playing(VoiceId voice) const override { return m_voices.contains(voice); }
    void pauseAll() override { m_paused = true; }
    void resumeAll() override { m_paused = false; }
    void update(float realSeconds) override;

    // The volume a voice plays at now, or -1 when it is not playing.
    float volumeOf(VoiceId voice) const;
    // The pitch a voice plays at now, or 0 when it is not playing.
    float pitchOf(VoiceId voice) const;

    // What plays now, oldest voice first: as many entries as voices sound at once.
    struct Playing {
        VoiceId voice;
        std::string clip;
        float volume;
        float pitch;
        std::string source;  // object path of its audio source
    };
    std::vector<Playing> playingNow() const;

  private:
    struct Voice {
        double left;  // seconds still to play
        bool loop;
        float volume;
        float pitch;
        std::string clip;
        std::string source;
    };
    double lengthOf(const std::string& path);

    RecentRecord<PlayRequest, kStartedKept> m_started;
    std::unordered_map<VoiceId, Voice> m_voices;
    std::unordered_map<std::string, double> m_lengths;
    VoiceId m_next = 1;
    bool m_paused = false;
};

}  // namespace engine
