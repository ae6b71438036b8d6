// Converts decoded frames of any layout and rate to the output's format
// (interleaved signed 16-bit); frames already in it are copied as they
// are. Follows format changes within a stream.
#pragma once

#include "AudioFormat.h"

#include <cstdint>
#include <vector>

struct AVFrame;
struct SwrContext;

namespace tla {

class Resampler {
public:
    explicit Resampler(AudioFormat output) : m_output(output) {}
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Appends the converted frames to pcm; false when the frame's format
    // can't be converted.
    bool convert(const AVFrame& frame, std::vector<std::int16_t>& pcm);

private:
    bool configureFor(const AVFrame& frame);

    AudioFormat m_output;
    SwrContext* m_swr = nullptr;
    int m_inFormat = -1;
    int m_inRate = 0;
    int m_inChannels = 0;
};

} // namespace tla
