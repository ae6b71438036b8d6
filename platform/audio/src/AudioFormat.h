// The PCM format handed to an output: interleaved signed 16-bit samples.
#pragma once

#include <cstdint>

namespace tla {

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;

    int bytesPerFrame() const { return channels * int(sizeof(std::int16_t)); }
};

} // namespace tla
