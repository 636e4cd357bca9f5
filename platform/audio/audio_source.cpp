/*
 * Ties a scene object's sound settings to voices held by the Audio service. The source keeps the
 * id of its own clip's voice and a list of one-shot ids, and goes through Audio for every start,
 * stop and change. With playOnStart, onEnable() only sets a flag and queues the source; Audio
 * calls startOwnClip() at the end of the frame if the flag is still set.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace engine {

namespace {
constexpr float kLowestPitch = 0.25f;
constexpr float kHighestPitch = 4;
float clampedPitch(float p) { return std::clamp(p, kLowestPitch, kHighestPitch); }
}  // namespace

void AudioSource::describe(ComponentTable<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("music", &AudioSource::music);
    t.field("playOnStart", &AudioSource::playOnStart);
    t.operation("Play", &AudioSource::play);
    t.operation("Stop", &AudioSource::stop);
    t.operation("PlayOneShot", &AudioSource::playOneShotNamed);
}

Audio* AudioSource::audio() const {
    if (!gameObject().scene()) return nullptr;
    return engine().service<Audio>();
}

void AudioSource::play() {
    m_autoPlayPending = false;
    startOwnClip();
}

void AudioSource::startOwnClip() {
    Audio* a = audio();
    if (!a) return;
    if (m_voice) a->stop(m_voice);
    // Cleared before the empty-clip return, so the source does not hold on to the id of a voice it
    // has stopped.
    m_voice = 0;
    if (clip.empty()) return;
    float v = std::clamp(volume, 0.0f, 1.0f);
    float p = clampedPitch(pitch);
    m_voice = a->start(*this, clip, v, loop, false, p);
    // Remembered so that syncVoice() passes on only values that differ from what the voice was
    // last given.
    m_playingVolume = v;
    m_playingPitch = p;
}

void AudioSource::stop() {
    m_autoPlayPending = false;
    // Lets onEnable() later in the same frame see that the source was stopped.
    if (gameObject().scene()) m_stoppedInFrame = time().frameCount;
    if (Audio* a = audio(); a && m_voice) a->stop(m_voice);
    m_voice = 0;
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    return a && m_voice && a->playing(m_voice);
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    Audio* a = audio();
    if (!a || oneShot.empty()) return;
    // Ids of finished one-shots are dropped here, so the list does not grow with every click.
    std::erase_if(m_oneShots, [a](VoiceId v) { return !a->playing(v); });
    // The product is clamped, not the factors: 0.8 with a scale of 2 gives 1.6 and plays at 1.
    float v = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    if (VoiceId id = a->start(*this, oneShot, v, false, true)) m_oneShots.push_back(id);
}

void AudioSource::syncVoice() {
    Audio* a = audio();
    if (!m_voice || !a) return;
    if (float v = std::clamp(volume, 0.0f, 1.0f); v != m_playingVolume) {
        a->setVolume(m_voice, v);
        m_playingVolume = v;
    }
    if (float p = clampedPitch(pitch); p != m_playingPitch) {
        a->setPitch(m_voice, p);
        m_playingPitch = p;
    }
}

void AudioSource::onEnable() {
    // The initial UINT64_MAX stands for "not stopped yet", as no real frame count gets there.
    if (!playOnStart || m_stoppedInFrame == time().frameCount) return;
    m_autoPlayPending = true;
    if (Audio* a = audio()) a->playAtEndOfFrame(*this);
}

void AudioSource::onDisable() {
    // The queue entry in Audio stays, but without the flag it starts nothing. m_stoppedInFrame is
    // left alone, so hiding and showing the object within one frame still starts the clip.
    m_autoPlayPending = false;
    if (Audio* a = audio(); a && m_voice) a->stop(m_voice);
    m_voice = 0;
    if (Audio* a = audio()) {
        for (VoiceId v : m_oneShots) a->stop(v);
    }
    m_oneShots.clear();
}

}  // namespace engine
