// Finds the format of a byte stream and decodes it with FFmpeg, reading
// through a custom I/O context from a ByteSource (never seeking).
#pragma once

#include "ByteSource.h"
#include "Resampler.h"

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVPacket;
struct AVFrame;

namespace tla {

struct StreamFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0; // of the original, 0 when lossy
    std::uint32_t channelType = 0;
    std::int64_t bitRate = 0; // bits per second, 0 when unknown
};

// The demuxer a Content-Type names, or "" to probe. Icecast's burst starts
// a listener mid-frame, and probing would then read far before deciding.
std::string demuxerForContentType(const std::string& contentType);

class Decoder {
public:
    explicit Decoder(ByteSource& source);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // 0, or BASS_ERROR_FORMAT when the bytes are no stream the engine plays.
    // The Content-Type's demuxer is tried first; when the bytes are not
    // what it says, they are probed from the first byte again.
    int open(const std::string& contentType);
    const StreamFormat& format() const { return m_format; }

    // Decodes until some sound is there and appends it to pcm in the
    // resampler's format; false at the end of the stream.
    bool decodeMore(Resampler& resampler, std::vector<std::int16_t>& pcm);

private:
    static int readPacket(void* self, std::uint8_t* buffer, int size);
    int openAs(const std::string& demuxer);
    void close();
    bool openCodec();
    bool receiveFrames(Resampler& resampler, std::vector<std::int16_t>& pcm);

    ReplaySource m_source;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_container = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_streamIndex = -1;
    bool m_draining = false;
    StreamFormat m_format;
};

} // namespace tla
