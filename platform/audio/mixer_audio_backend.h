#pragma once

#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/result.h"

namespace engine {

class Log;

// The sound device through SDL2_mixer: opens SDL's audio subsystem and a 44.1 kHz stereo
// output, loads each WAV file on first use and keeps it. Fails when there is no sound device.
Result<std::unique_ptr<AudioBackend>> openMixerBackend(Log& log);

// The sound device when there is one; otherwise one log line saying why, and the silent
// null backend, so the game runs on without sound.
std::unique_ptr<AudioBackend> openMixerBackendOrSilence(Log& log);

}  // namespace engine
