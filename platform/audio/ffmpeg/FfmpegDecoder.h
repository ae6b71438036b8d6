// Finds the format of a byte stream and decodes it with FFmpeg, reading
// through a custom I/O context from a ByteSource (never seeking).
#pragma once

#include "ByteSource.h"
#include "Decoder.h"
#include "DecoderModuleEntry.h"
#include "Resampler.h"

#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVPacket;
struct AVFrame;

namespace tla {

class FfmpegDecoder : public Decoder {
public:
    FfmpegDecoder(ByteSource& source, AudioFormat output, TlaCodecAllowed* allowed);
    ~FfmpegDecoder() override;
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

    // 0, or BASS_ERROR_FORMAT when the bytes are no stream the engine plays.
    // The named demuxer is tried first; when the bytes are not what it
    // says, they are probed from the first byte again.
    int open(const std::string& demuxer);
    const StreamFormat& format() const override { return m_format; }
    bool decodeMore(std::vector<std::int16_t>& pcm) override;

private:
    static int readPacket(void* self, std::uint8_t* buffer, int size);
    int openAs(const std::string& demuxer);
    void close();
    bool openCodec();
    bool receiveFrames(std::vector<std::int16_t>& pcm);

    ReplaySource m_source;
    Resampler m_resampler;
    TlaCodecAllowed* m_allowed;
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
