#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;  // voices at once; the oldest finished ones are reused
constexpr int kChunkBytes = 1024;

class MixerAudioBackend : public AudioBackend {
  public:
    explicit MixerAudioBackend(Log& log) : m_log(log), m_owner(kChannels, 0) {}

    ~MixerAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : m_chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId start(const PlayRequest& r) override {
        Mix_Chunk* chunk = load(r.path);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, r.loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) {
            m_log.write("Audio: no free voice for \"" + r.clip + "\"");
            return 0;
        }
        VoiceId id = m_next++;
        m_owner[static_cast<std::size_t>(channel)] = id;
        Mix_Volume(channel, toMixVolume(r.volume));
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

    bool playing(VoiceId voice) const override {
        int ch = channelOf(voice);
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
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    int channelOf(VoiceId voice) const {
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
        m_chunks.emplace(path, chunk);
        return chunk;
    }

    Log& m_log;
    std::vector<VoiceId> m_owner;  // the voice each channel plays, 0 for none
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    VoiceId m_next = 1;
    bool m_paused = false;
};

}  // namespace

Result<std::unique_ptr<AudioBackend>> openMixerBackend(Log& log) {
    using R = Result<std::unique_ptr<AudioBackend>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return R::failure(std::string("no sound device: ") + SDL_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::failure("cannot open the sound device: " + error);
    }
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
