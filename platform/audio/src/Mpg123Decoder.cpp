#include "Mpg123Decoder.h"

#include "tunelark_audio.h"

#include <mpg123.h>

#include <mutex>

namespace tla {

namespace {

// What one read takes from the buffer: a few frames, so the buffer's lock
// and the transfer's wake-up come a few times a second, not per frame.
constexpr std::size_t kFeedBytes = 8192;
// Errors in a row after which the bytes are no MPEG audio any more.
constexpr int kMaxErrorsInARow = 64;

void initOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

std::uint32_t mpegChannelType(int layer)
{
    return layer == 1 ? BASS_CTYPE_STREAM_MP1 : layer == 2 ? BASS_CTYPE_STREAM_MP2 : BASS_CTYPE_STREAM_MP3;
}

Mpg123Decoder::Mpg123Decoder(ByteSource& source, AudioFormat output) : m_source(source), m_output(output) {}

Mpg123Decoder::~Mpg123Decoder()
{
    if (m_handle)
        mpg123_delete(m_handle);
}

int Mpg123Decoder::open(const MpegHeader& first)
{
    initOnce();
    int error = MPG123_OK;
    m_handle = mpg123_new(nullptr, &error);
    if (!m_handle)
        return BASS_ERROR_MEM;
    // A stream has no end to trim to and no seek index: the info frame of
    // a looped file would otherwise cut it short. Whole frames come in, so
    // each one is decoded at once, without waiting for the next (free
    // format excepted: its length is found by looking ahead).
    long flags = MPG123_QUIET | MPG123_IGNORE_INFOFRAME;
    if (first.bitRate != 0)
        flags |= MPG123_NO_READAHEAD;
    mpg123_param(m_handle, MPG123_ADD_FLAGS, flags, 0);
    mpg123_param(m_handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(m_handle, MPG123_RESYNC_LIMIT, -1, 0);
    mpg123_format_none(m_handle);
    int channels = m_output.channels == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_format(m_handle, m_output.sampleRate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK
        || mpg123_open_feed(m_handle) != MPG123_OK)
        return BASS_ERROR_FORMAT;
    m_format.sampleRate = first.sampleRate;
    m_format.channels = first.channels;
    m_format.channelType = mpegChannelType(first.layer);
    m_format.bitRate = first.bitRate;
    m_format.codec = first.layer == 1 ? "mp1" : first.layer == 2 ? "mp2" : "mp3";
    m_input.resize(kFeedBytes);
    m_framer.emplace(first);
    return 0;
}

// Hands libmpg123 the next whole frame, reading as much as that takes.
bool Mpg123Decoder::feedFrame()
{
    while (true) {
        std::span<const std::uint8_t> frame = m_framer->next(m_sourceEnded);
        if (!frame.empty())
            return mpg123_feed(m_handle, frame.data(), frame.size()) == MPG123_OK;
        if (m_sourceEnded)
            return false;
        std::size_t got = m_source.read(m_input.data(), m_input.size());
        m_sourceEnded = got == 0;
        if (m_source.takeBreak())
            m_framer->restart();
        m_framer->push({m_input.data(), got});
    }
}

bool Mpg123Decoder::decodeMore(std::vector<std::int16_t>& pcm)
{
    if (!m_handle)
        return false;
    int errors = 0;
    while (errors < kMaxErrorsInARow) {
        off_t frame = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        int result = mpg123_decode_frame(m_handle, &frame, &audio, &bytes);
        if (bytes > 0 && audio) {
            auto* samples = reinterpret_cast<const std::int16_t*>(audio);
            pcm.insert(pcm.end(), samples, samples + bytes / sizeof(std::int16_t));
            return true;
        }
        switch (result) {
        case MPG123_OK:
        case MPG123_NEW_FORMAT: // the output format is fixed; libmpg123 converts
            errors = 0;
            break;
        case MPG123_NEED_MORE:
            if (!feedFrame())
                return false;
            break;
        case MPG123_DONE:
            return false;
        default:
            ++errors;
            break;
        }
    }
    return false;
}

} // namespace tla
