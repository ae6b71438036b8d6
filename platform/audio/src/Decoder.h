// One decoder of a stream: it has read the start of the stream, knows its
// format, and hands out PCM in the output's format (interleaved signed
// 16-bit at the output's rate and channels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tla {

struct StreamFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // of the original, 0 when lossy
    std::uint32_t channelType = 0;
    std::int64_t bitRate = 0; // bits per second, 0 when unknown
    std::string codec;        // the codec's short name (mp3, vorbis, aac, ...)
};

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual const StreamFormat& format() const = 0;
    // Decodes until some sound is there and appends it to pcm; false at
    // the end of the stream.
    virtual bool decodeMore(std::vector<std::int16_t>& pcm) = 0;
};

} // namespace tla
