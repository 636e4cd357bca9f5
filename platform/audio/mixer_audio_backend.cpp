/*
 * Plays voices on SDL_mixer channels. Mixer channels are reused, so each voice gets a fresh id and
 * m_owner records which id a channel carries; an id whose channel has passed to another voice is
 * no longer found, and calls with it do nothing. Looping voices also get a PitchShift effect that
 * the mixer runs on the channel. Loaded chunks are kept until the backend is destroyed. If the
 * device cannot be opened, openMixerBackendOrSilence() falls back to the null backend.
 */
#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/null_audio_backend.h"
#include "platform/audio/pitch_shift.h"
#include "platform/core/log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;  // voices at once; the oldest finished ones are reused
constexpr int kChunkBytes = 1024;
constexpr int kOutChannels = PitchShift::kChannels;

class MixerAudioBackend : public AudioBackend {
  public:
    explicit MixerAudioBackend(Log& log) : m_log(log), m_owner(kChannels, 0), m_pitch(kChannels) {}

    ~MixerAudioBackend() override {
        // Playback has to end first: the channels still read the chunks freed below and the shifts
        // destroyed with the members.
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : m_chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId start(const PlayRequest& r) override {
        Mix_Chunk* chunk = load(r.path);
        if (!chunk) return 0;
        // Channel -1 takes the first free one. The last argument counts repeats: -1 loops without
        // end and 0 plays once.
        int channel = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) {
            m_log.write("Audio: no free voice for \"" + r.clip + "\"");
            return 0;
        }
        VoiceId id = m_next++;
        // Overwrites the id of the finished voice that had this channel, which makes that id
        // stale.
        m_owner[static_cast<std::size_t>(channel)] = id;
        if (r.loop) shiftPitch(channel, *chunk, r.pitch);
        // A mixer channel keeps its volume from one sound to the next, so it is set at every
        // start.
        Mix_Volume(channel, toMixVolume(r.volume));
        // A voice started during a pause is held at once and begins with the others at
        // resumeAll().
        if (m_paused) Mix_Pause(channel);
        return id;
    }

    void stop(VoiceId voice) override {
        if (int ch = channelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            m_owner[static_cast<std::size_t>(ch)] = 0;
        }
    }

    void setVolume(VoiceId voice, float volume) override {
        if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixVolume(volume));
    }

    void setPitch(VoiceId voice, float pitch) override {
        // The effect may read the pitch on the audio thread while this writes it. The value stands
        // alone, so relaxed ordering is enough.
        if (int ch = channelOf(voice); ch >= 0)
            if (auto& shift = m_pitch[static_cast<std::size_t>(ch)])
                shift->pitch.store(pitch, std::memory_order_relaxed);
    }

    bool playing(VoiceId voice) const override {
        int ch = channelOf(voice);
        // Mix_Playing also counts paused channels, so voices held by pauseAll() are not taken for
        // ended ones.
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

    void pauseAll() override {
        m_paused = true;
        Mix_Pause(-1);
    }

    void resumeAll() override {
        m_paused = false;
        Mix_Resume(-1);
    }

  private:
    static int toMixVolume(float v) {
        // Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64.
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // A finished or halted channel has lost its effects already, so the old shift of this
    // channel is no longer read by the mixer when it is replaced here.
    void shiftPitch(int channel, const Mix_Chunk& chunk, float pitch) {
        Mix_UnregisterAllEffects(channel);
        auto shift = std::make_unique<PitchShift>();
        shift->data = reinterpret_cast<const std::int16_t*>(chunk.abuf);
        // alen is in bytes. With two channels a frame takes 4 bytes, so 176400 bytes are 44100
        // frames, one second of sound.
        shift->frames = chunk.alen / (sizeof(std::int16_t) * kOutChannels);
        shift->pitch.store(pitch);
        // The mixer gets a raw pointer, so the shift must outlive the effect; m_pitch takes
        // ownership below, and the move leaves its address unchanged. If registering fails, the
        // voice goes on playing at its recorded pitch.
        if (Mix_RegisterEffect(channel, PitchShift::apply, nullptr, shift.get()) == 0) {
            m_log.write(std::string("Audio: no pitch for a looping voice: ") + Mix_GetError());
            return;
        }
        m_pitch[static_cast<std::size_t>(channel)] = std::move(shift);
    }

    int channelOf(VoiceId voice) const {
        // Without this check, 0 would match the first channel that has no voice.
        if (!voice) return -1;
        for (std::size_t i = 0; i < m_owner.size(); ++i)
            if (m_owner[i] == voice) return static_cast<int>(i);
        return -1;
    }

    Mix_Chunk* load(const std::string& path) {
        auto it = m_chunks.find(path);
        if (it != m_chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) m_log.write("Audio: cannot load " + path + ": " + Mix_GetError());
        // A failed load is stored as null, so a bad file is tried and logged only once.
        m_chunks.emplace(path, chunk);
        return chunk;
    }

    Log& m_log;
    std::vector<VoiceId> m_owner;                      // the voice each channel plays, 0 for none
    std::vector<std::unique_ptr<PitchShift>> m_pitch;  // of the looping voice on each channel
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    VoiceId m_next = 1;
    bool m_paused = false;
};

}  // namespace

Result<std::unique_ptr<AudioBackend>> openMixerBackend(Log& log) {
    using R = Result<std::unique_ptr<AudioBackend>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return R::failure(std::string("no sound device: ") + SDL_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutChannels, kChunkBytes) != 0) {
        // Copied before the subsystem is shut down, as later SDL calls may overwrite the error
        // text.
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::failure("cannot open the sound device: " + error);
    }
    // Must match the size of m_owner and m_pitch, which are indexed by channel.
    Mix_AllocateChannels(kChannels);
    return R(std::unique_ptr<AudioBackend>(std::make_unique<MixerAudioBackend>(log)));
}

std::unique_ptr<AudioBackend> openMixerBackendOrSilence(Log& log) {
    auto opened = openMixerBackend(log);
    if (opened.ok()) return std::move(opened.value());
    log.write("Audio: " + opened.error() + "; playing without sound");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
