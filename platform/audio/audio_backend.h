#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A sound playing on the device; 0 is none.
using VoiceId = std::uint64_t;

// One clip to start, with what the record of a headless run wants to know about it.
struct PlayRequest {
    std::string clip;  // name, as scene files give it
    std::string path;  // its WAV file
    float volume = 1;  // 0 to 1, master volume included
    // Playback speed: 2 plays an octave up. The sound device pitches looping voices (the
    // engine note) only; a clip played once plays as recorded.
    float pitch = 1;
    bool loop = false;
    std::string source;  // object path of the audio source
    bool oneShot = false;
    double time = 0;      // game seconds since start
    double realTime = 0;  // real seconds since start
};

// Where sounds are actually played: the sound device, or nothing at all in headless runs.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // 0 when the clip cannot be played (the backend logs why).
    virtual VoiceId start(const PlayRequest& request) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual bool playing(VoiceId voice) const = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // Once a frame, with the frame's real time.
    virtual void update(float /*realSeconds*/) {}
};

}  // namespace engine
