/*
 * Turns the requests of audio sources into voices on a backend and keeps the table of voices that
 * later calls act on. start() looks up the clip, scales the volume and records the id the backend
 * returns; stopping or changing a voice works only while its id is in that table. Once a frame
 * endOfFrame() starts the queued clips, lets the backend advance, drops the voices that have ended
 * and has the owners of the rest pass on changes.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace engine {

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : m_engine(engine), m_backend(std::move(backend)) {
    m_engine.addSystem(*this);
}

Audio::~Audio() {
    for (const auto& entry : m_voices) m_backend->stop(entry.first);
}

void Audio::setMasterVolume(float volume) {
    m_master = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

void Audio::setMusicVolume(float volume) {
    m_music = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

void Audio::setSoundVolume(float volume) {
    m_sound = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

void Audio::applyVolumes() {
    // Each voice keeps its unscaled volume, so the product is worked out afresh here and a slider
    // moved to 0 and back loses nothing.
    for (const auto& [voice, v] : m_voices) m_backend->setVolume(voice, heard(v.volume, v.music));
}

void Audio::pauseAll() {
    if (m_paused) return;
    m_paused = true;
    m_backend->pauseAll();
}

void Audio::resumeAll() {
    if (!m_paused) return;
    m_paused = false;
    m_backend->resumeAll();
}

const Audio::ClipFile& Audio::clipFile(const std::string& name) const {
    auto it = m_clips.find(name);
    if (it != m_clips.end()) return it->second;
    const AssetCatalog& assets = m_engine.assets();
    ClipFile f{assets.has(AudioClipKind::kFolder, AudioClipKind::kExtension, name),
               assets.pathOf(AudioClipKind::kFolder, AudioClipKind::kExtension, name)};
    // Names that are not found are cached too, so the catalog is asked once per name. The returned
    // reference stays valid as the map grows, because rehashing an unordered_map does not move its
    // elements.
    return m_clips.emplace(name, std::move(f)).first->second;
}

bool Audio::hasClip(const AudioClip& clip) const {
    return !clip.empty() && clipFile(clip.name).known;
}

VoiceId Audio::start(AudioSource& source, const AudioClip& clip, float volume, bool loop,
                     bool oneShot, float pitch) {
    const ClipFile& file = clipFile(clip.name);
    std::string where = source.gameObject().path();
    if (!file.known) {
        m_engine.log().write("AudioSource on " + where + ": no clip \"" + clip.name + "\"");
        return 0;
    }
    PlayRequest r;
    r.clip = clip.name;
    r.path = file.path;
    // A one-shot from a music source follows the sound volume, not the music volume.
    const bool music = source.music && !oneShot;
    r.volume = heard(volume, music);
    r.pitch = pitch;
    r.loop = loop;
    r.source = std::move(where);
    r.oneShot = oneShot;
    r.time = m_engine.time().time;
    r.realTime = m_engine.time().realTime;
    VoiceId id = m_backend->start(r);
    // A one-shot is stored without an owner, so later changes to its source's volume or pitch do
    // not reach it.
    if (id)
        m_voices[id] =
            Voice{volume, music, oneShot ? Ref<AudioSource>() : Ref<AudioSource>(source)};
    return id;
}

void Audio::stop(VoiceId voice) {
    // An id that has ended or was never recorded is not passed to the backend.
    if (m_voices.erase(voice)) m_backend->stop(voice);
}

void Audio::setVolume(VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    it->second.volume = volume;
    m_backend->setVolume(voice, heard(volume, it->second.music));
}

void Audio::setPitch(VoiceId voice, float pitch) {
    if (m_voices.contains(voice)) m_backend->setPitch(voice, pitch);
}

bool Audio::playing(VoiceId voice) const {
    return m_voices.contains(voice) && m_backend->playing(voice);
}

void Audio::playAtEndOfFrame(AudioSource& source) { m_autoPlay.emplace_back(source); }

void Audio::endOfFrame() {
    // The queue is emptied before the walk, so a request made while these clips start waits for
    // the next frame.
    auto pending = std::move(m_autoPlay);
    m_autoPlay.clear();
    for (const auto& ref : pending) {
        AudioSource* s = ref.get();
        // The source may have been destroyed, stopped, played or hidden since it was queued. If it
        // was queued twice, the first pass clears the flag and the second does nothing.
        if (s && s->m_autoPlayPending && s->isActiveAndEnabled()) {
            s->m_autoPlayPending = false;
            s->startOwnClip();
        }
    }
    m_backend->update(m_engine.time().unscaledDeltaTime);
    std::vector<AudioSource*> owners;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (!m_backend->playing(it->first)) {
            it = m_voices.erase(it);
            continue;
        }
        if (AudioSource* s = it->second.owner.get()) owners.push_back(s);
        ++it;
    }
    // Volumes and pitches changed by code since the clip started.
    for (AudioSource* s : owners) s->syncVoice();
}

}  // namespace engine
