#include "FfmpegDecoder.h"

#include "tunelark_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <memory>
#include <mutex>
#include <type_traits>

namespace tla {

namespace {

constexpr int kIoBufferBytes = 8192;
constexpr std::int64_t kProbeBytes = 32768;
// With the demuxer known, a few frames tell the format; without a burst
// every byte read here is a wait in real time.
constexpr std::int64_t kKnownFormatProbeBytes = 8192;
constexpr int kMaxBadPackets = 200;

std::uint32_t channelTypeOf(AVCodecID codec, const char* container)
{
    switch (codec) {
    case AV_CODEC_ID_MP1:
        return BASS_CTYPE_STREAM_MP1;
    case AV_CODEC_ID_MP2:
        return BASS_CTYPE_STREAM_MP2;
    case AV_CODEC_ID_MP3:
        return BASS_CTYPE_STREAM_MP3;
    case AV_CODEC_ID_VORBIS:
    case AV_CODEC_ID_OPUS:
        return BASS_CTYPE_STREAM_OGG;
    case AV_CODEC_ID_FLAC:
        return BASS_CTYPE_STREAM_FLAC;
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_AAC_LATM:
        return std::string(container).find("mp4") != std::string::npos ? BASS_CTYPE_STREAM_MP4
                                                                        : BASS_CTYPE_STREAM_AAC;
    default:
        return 0;
    }
}

void quietFfmpeg()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace

FfmpegDecoder::FfmpegDecoder(ByteSource& source, AudioFormat output, TlaCodecAllowed* allowed)
    : m_source(source), m_resampler(output), m_allowed(allowed)
{
    quietFfmpeg();
}


FfmpegDecoder::~FfmpegDecoder() { close(); }

void FfmpegDecoder::close()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_container);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    m_streamIndex = -1;
    m_draining = false;
    m_format = StreamFormat{};
}

int FfmpegDecoder::readPacket(void* self, std::uint8_t* buffer, int size)
{
    std::size_t got = static_cast<FfmpegDecoder*>(self)->m_source.read(buffer, std::size_t(size));
    return got == 0 ? AVERROR_EOF : int(got);
}

int FfmpegDecoder::open(const std::string& demuxer)
{
    int error = demuxer.empty() ? BASS_ERROR_FORMAT : openAs(demuxer);
    if (error == BASS_ERROR_FORMAT) {
        close();
        error = m_source.rewind() ? openAs({}) : BASS_ERROR_FORMAT;
    }
    m_source.forget();
    return error;
}

// demuxer "" probes the bytes.
int FfmpegDecoder::openAs(const std::string& demuxer)
{
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    m_io = avio_alloc_context(ioBuffer, kIoBufferBytes, 0, this, &FfmpegDecoder::readPacket, nullptr, nullptr);
    m_container = avformat_alloc_context();
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!ioBuffer || !m_io || !m_container || !m_packet || !m_frame) {
        if (!m_io)
            av_free(ioBuffer);
        return BASS_ERROR_MEM;
    }
    m_io->seekable = 0;
    m_container->pb = m_io;
    m_container->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_container->probesize = kProbeBytes;
    m_container->format_probesize = int(kProbeBytes);
    m_container->max_analyze_duration = AV_TIME_BASE;

    const AVInputFormat* forced = demuxer.empty() ? nullptr : av_find_input_format(demuxer.c_str());
    if (forced)
        m_container->probesize = kKnownFormatProbeBytes;
    if (avformat_open_input(&m_container, "", forced, nullptr) < 0) {
        m_container = nullptr; // freed by the failed open
        return BASS_ERROR_FORMAT;
    }
    if (avformat_find_stream_info(m_container, nullptr) < 0 || !openCodec())
        return BASS_ERROR_FORMAT;
    return 0;
}

bool FfmpegDecoder::openCodec()
{
    m_streamIndex = av_find_best_stream(m_container, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_streamIndex < 0)
        return false;
    const AVCodecParameters* parameters = m_container->streams[m_streamIndex]->codecpar;
    if (!m_allowed(avcodec_get_name(parameters->codec_id)))
        return false;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    m_codec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!m_codec || avcodec_parameters_to_context(m_codec, parameters) < 0 || avcodec_open2(m_codec, codec, nullptr) < 0)
        return false;
    m_format.sampleRate = m_codec->sample_rate;
    m_format.channels = m_codec->ch_layout.nb_channels;
    if (m_format.sampleRate <= 0 || m_format.channels <= 0)
        return false;
    m_format.bitsPerSample = parameters->codec_id == AV_CODEC_ID_FLAC ? parameters->bits_per_raw_sample : 0;
    m_format.channelType = channelTypeOf(parameters->codec_id, m_container->iformat->name);
    m_format.bitRate = parameters->bit_rate > 0 ? parameters->bit_rate : m_container->bit_rate;
    m_format.codec = avcodec_get_name(parameters->codec_id);
    return true;
}

bool FfmpegDecoder::receiveFrames(std::vector<std::int16_t>& pcm)
{
    std::size_t before = pcm.size();
    while (avcodec_receive_frame(m_codec, m_frame) == 0) {
        m_resampler.convert(*m_frame, pcm);
        av_frame_unref(m_frame);
    }
    return pcm.size() > before;
}

bool FfmpegDecoder::decodeMore(std::vector<std::int16_t>& pcm)
{
    if (!m_codec)
        return false;
    int badPackets = 0;
    while (!m_draining) {
        int result = av_read_frame(m_container, m_packet);
        if (result == AVERROR_EOF || (result < 0 && m_io->eof_reached)) {
            m_draining = true;
            avcodec_send_packet(m_codec, nullptr);
            break;
        }
        if (result < 0) {
            if (++badPackets > kMaxBadPackets)
                return false;
            continue;
        }
        if (m_packet->stream_index == m_streamIndex && avcodec_send_packet(m_codec, m_packet) < 0)
            ++badPackets;
        av_packet_unref(m_packet);
        if (receiveFrames(pcm))
            return true;
        if (badPackets > kMaxBadPackets)
            return false;
    }
    return receiveFrames(pcm);
}

} // namespace tla

extern "C" __attribute__((visibility("default"))) tla::Decoder*
tunelark_audio_ffmpeg_open(tla::ByteSource* source, const char* demuxer, int outputRate, int outputChannels,
                           TlaCodecAllowed* allowed, int* error)
{
    auto decoder = std::make_unique<tla::FfmpegDecoder>(*source, tla::AudioFormat{outputRate, outputChannels}, allowed);
    *error = decoder->open(demuxer ? demuxer : "");
    return *error ? nullptr : decoder.release();
}

static_assert(std::is_same_v<decltype(&tunelark_audio_ffmpeg_open), TlaOpenDecoder*>);
