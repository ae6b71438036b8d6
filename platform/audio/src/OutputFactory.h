// Picks and opens the output named by the audio_output setting.
#pragma once

#include "Output.h"

#include <memory>
#include <string>

namespace tla {

// "auto" tries pulse, then alsa, then falls back to null; "pulse", "alsa",
// "null" and "wav:<path>" open exactly that one. nullptr when it can't be
// opened or the name is unknown.
std::unique_ptr<Output> openOutput(const std::string& choice, const AudioFormat& format);

} // namespace tla
