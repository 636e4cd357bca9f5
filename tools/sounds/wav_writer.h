#pragma once

#include <string>

#include "tools/sounds/synth.h"

namespace sounds {

// Writes mono 16-bit PCM at the samples' rate; false when the file cannot be written.
bool writeWav(const std::string& path, const Samples& samples);

}  // namespace sounds
