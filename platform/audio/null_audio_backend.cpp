/*
 * Stands in for a sound device by timing voices instead of playing them. start() records the
 * request and gives the voice the length of its WAV file; update() counts that down and removes
 * the voice at zero. The query methods report the voices still in the table.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>

#include "platform/audio/wav_info.h"

namespace engine {

namespace {
constexpr double kUnknownLength = 1.0;  // seconds, for names the content folder does not hold
}

double NullAudioBackend::lengthOf(const std::string& path) {
    auto it = m_lengths.find(path);
    if (it != m_lengths.end()) return it->second;
    Result<WavInfo> info = readWavInfo(path);
    // A file that cannot be read counts as one second long, so its voice still starts and ends.
    double len = info ? info->seconds : kUnknownLength;
    m_lengths.emplace(path, len);
    return len;
}

VoiceId NullAudioBackend::start(const PlayRequest& request) {
    m_started.add(request);
    VoiceId id = m_next++;
    m_voices.emplace(id, Voice{lengthOf(request.path), request.loop, request.volume, request.pitch,
                               request.clip, request.source});
    return id;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second.volume = volume;
}

void NullAudioBackend::setPitch(VoiceId voice, float pitch) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second.pitch = pitch;
}

float NullAudioBackend::pitchOf(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0.0f : it->second.pitch;
}

float NullAudioBackend::volumeOf(VoiceId voice) const {
    auto it = m_voices.find(voice);
    // 0 is a real volume, so -1 marks a voice that is not playing.
    return it == m_voices.end() ? -1.0f : it->second.volume;
}

std::vector<NullAudioBackend::Playing> NullAudioBackend::playingNow() const {
    std::vector<Playing> out;
    out.reserve(m_voices.size());
    // The map has no useful order; ids rise with each start, so sorting by id gives the order of
    // starting.
    for (const auto& [id, v] : m_voices) out.push_back({id, v.clip, v.volume, v.pitch, v.source});
    // Not std::ranges::sort: the browser build's standard library has no ranges algorithms.
    std::sort(out.begin(), out.end(),
              [](const Playing& a, const Playing& b) { return a.voice < b.voice; });
    return out;
}

void NullAudioBackend::update(float realSeconds) {
    if (m_paused) return;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = it->second;
        // Looping voices do not count down and last until they are stopped. A one-second clip
        // updated by 0.25 ends on the fourth call.
        if (!v.loop) v.left -= realSeconds;
        if (!v.loop && v.left <= 0) {
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
