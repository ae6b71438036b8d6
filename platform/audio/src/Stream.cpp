#include "Stream.h"

#include "DecoderFactory.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tla {

namespace {

constexpr std::size_t kInitialBufferBytes = 32 * 1024; // holds the format probe
constexpr std::size_t kMinBufferBytes = 32 * 1024;
constexpr std::size_t kMaxBufferBytes = 8 * 1024 * 1024;
constexpr std::size_t kKeptMetadata = 16;
constexpr std::int64_t kFallbackBitRate = 128000;
// About 190 ms (and the rest of a frame) per write: the output thread wakes
// five times a second (a fifth less CPU than at 93 ms), and stop, volume
// and free still act within a fifth of a second.
constexpr std::size_t kWriteFrames = 8192;
// The status lines a stream tells when it plays on over a new connection,
// and when such a connection brought nothing but what was heard.
constexpr char kReconnectedLine[] = "reconnected";
constexpr char kNothingNewLine[] = "no new audio";

HttpOptions httpOptions(const StreamConfig& config)
{
    HttpOptions options;
    options.connectTimeoutMs = config.timeoutMs;
    options.stallTimeoutMs = config.timeoutMs;
    options.reconnectTries = config.reconnectTries;
    options.hlsBandwidth = config.hlsBandwidth;
    return options;
}

std::int64_t parseKbps(const std::string& text)
{
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    return (end != text.c_str() && value > 0 && value < 10000) ? std::int64_t(value) * 1000 : 0;
}

} // namespace

Stream::Stream(std::string url, StreamConfig config, std::shared_ptr<OutputDevice> output)
    : m_url(std::move(url)), m_config(config), m_output(std::move(output)), m_ring(kInitialBufferBytes),
      m_source(m_ring), m_input(m_url, httpOptions(m_config), m_ring, *this)
{
}

Stream::~Stream()
{
    abort();
    join();
}

int Stream::open()
{
    if (!m_input.start())
        return BASS_ERROR_FILEOPEN;
    if (int error = waitForHeaders())
        return error;
    int error = 0;
    m_decoder = openDecoder(m_source, m_contentType, m_output->format(), error);
    if (error) {
        std::lock_guard lock(m_mutex);
        // A download that failed explains the failure better than the format.
        return m_ended && m_endError ? m_endError : error;
    }
    sizeBuffer();
    m_decodeFinished = false;
    m_decodeThread = std::thread([this] { decodeLoop(); });
    m_decodeThreadId = m_decodeThread.get_id();
    return 0;
}

int Stream::waitForHeaders()
{
    // curl ends a silent connection itself; this is the backstop.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * m_config.timeoutMs + 2000);
    std::unique_lock lock(m_mutex);
    bool ready = m_changed.wait_until(lock, deadline, [&] { return m_headersDone || m_ended || m_aborted; });
    if (!ready)
        return BASS_ERROR_TIMEOUT;
    if (m_headersDone)
        return 0;
    return m_endError ? m_endError : BASS_ERROR_FILEOPEN;
}

void Stream::sizeBuffer()
{
    std::int64_t bitRate = parseKbps(m_icyBitrate);
    const StreamFormat& format = m_decoder->format();
    if (bitRate == 0)
        bitRate = format.bitRate;
    if (bitRate == 0 && format.bitsPerSample > 0) // lossless: about 60 % of PCM
        bitRate = std::int64_t(format.sampleRate) * format.channels * format.bitsPerSample * 6 / 10;
    if (bitRate == 0)
        bitRate = kFallbackBitRate;
    std::int64_t bytes = bitRate / 8 * m_config.netBufferMs / 1000;
    m_ring.reserve(std::clamp<std::size_t>(std::size_t(bytes), kMinBufferBytes, kMaxBufferBytes));
}

const char* Stream::responseHeaders() const
{
    std::lock_guard lock(m_mutex);
    return m_headersDone ? m_headerBlock.data() : nullptr;
}

const char* Stream::currentMetadata() const
{
    std::lock_guard lock(m_mutex);
    return m_metadata.empty() ? nullptr : m_metadata.back().c_str();
}

HSYNC Stream::addMetadataSync(SYNCPROC* proc, void* user)
{
    std::lock_guard lock(m_mutex);
    HSYNC id = HSYNC(m_syncs.size() + 1);
    m_syncs.push_back({id, proc, user});
    return id;
}

BASS_CHANNELINFO Stream::info() const
{
    const StreamFormat& format = m_decoder->format();
    BASS_CHANNELINFO info{};
    info.freq = DWORD(format.sampleRate);
    info.chans = DWORD(format.channels);
    info.flags = 0;
    info.ctype = format.channelType;
    info.origres = DWORD(format.bitsPerSample);
    return info;
}

void Stream::play()
{
    {
        std::lock_guard lock(m_mutex);
        m_playing = true;
    }
    m_changed.notify_all();
}

void Stream::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_playing)
            return;
        m_playing = false;
    }
    m_output->drop();
}

void Stream::abort()
{
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
    }
    m_changed.notify_all();
    m_input.abort();
    m_ring.abort();
}

void Stream::join()
{
    m_input.join();
    if (m_decodeThread.joinable() && std::this_thread::get_id() != m_decodeThreadId)
        m_decodeThread.join();
}

bool Stream::isStreamThread() const
{
    std::thread::id self = std::this_thread::get_id();
    return self == m_input.threadId() || self == m_decodeThreadId;
}

bool Stream::finished() const { return m_input.finished() && m_decodeFinished; }

void Stream::onHeaderLine(const std::string& line) { tellStatus(line.c_str()); }

void Stream::onHeadersComplete(const std::vector<std::string>& headers)
{
    {
        std::lock_guard lock(m_mutex);
        for (const std::string& line : headers) {
            m_headerBlock += line;
            m_headerBlock += '\0';
        }
        m_headerBlock += '\0';
        m_contentType = headerValue(headers, "content-type");
        m_icyBitrate = headerValue(headers, "icy-br");
        m_headersDone = true;
    }
    m_changed.notify_all();
}

void Stream::onAudio(std::span<const std::uint8_t> bytes)
{
    if (m_config.downloadProc && !m_silenced)
        m_config.downloadProc(bytes.data(), DWORD(bytes.size()), m_config.user);
}

void Stream::onMetadata(const std::string& text)
{
    std::vector<Sync> syncs;
    const char* data = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_metadata.push_back(text);
        if (m_metadata.size() > kKeptMetadata)
            m_metadata.pop_front();
        data = m_metadata.back().c_str();
        syncs = m_syncs;
    }
    for (const Sync& sync : syncs)
        if (!m_silenced)
            sync.proc(sync.id, m_handle, reinterpret_cast<uintptr_t>(data), sync.user);
}

void Stream::onReconnected() { tellStatus(kReconnectedLine); }

void Stream::onNothingNew() { tellStatus(kNothingNewLine); }

void Stream::tellStatus(const char* line)
{
    if ((m_config.flags & BASS_STREAM_STATUS) && m_config.downloadProc && !m_silenced)
        m_config.downloadProc(line, 0, m_config.user);
}

void Stream::onEnd(int error)
{
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_endError = error;
    }
    m_changed.notify_all();
    if (m_config.downloadProc && !m_silenced)
        m_config.downloadProc(nullptr, 0, m_config.user);
}

bool Stream::waitUntilPlaying()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_playing || m_aborted; });
    return !m_aborted;
}

void Stream::applyGain(std::vector<std::int16_t>& pcm) const
{
    float gain = m_gain;
    float pan = m_pan;
    float left = gain * (pan > 0 ? 1.0f - pan : 1.0f);
    float right = gain * (pan < 0 ? 1.0f + pan : 1.0f);
    if (left == 1.0f && right == 1.0f)
        return;
    int channels = m_output->format().channels;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        float factor = (channels == 2 && i % 2 == 1) ? right : left;
        pcm[i] = std::int16_t(std::lround(float(pcm[i]) * factor));
    }
}

void Stream::decodeLoop()
{
    std::vector<std::int16_t> pcm;
    const std::size_t channels = std::size_t(m_output->format().channels);
    bool prebuffered = m_config.prebufferPercent <= 0;
    while (waitUntilPlaying()) {
        if (!prebuffered && !m_ring.waitUntilFilled(m_config.prebufferPercent))
            break;
        prebuffered = true;
        pcm.clear();
        // A batch per write, but what is decoded goes out at once when
        // the buffer has nothing more yet: the first sound, or after a gap.
        bool more = true;
        do
            more = m_decoder->decodeMore(pcm);
        while (more && pcm.size() < kWriteFrames * channels && m_ring.size() > 0);
        if (pcm.empty())
            break;
        applyGain(pcm);
        // One write, one wake-up of this thread per batch.
        if (!waitUntilPlaying() || !m_output->write(pcm.data(), pcm.size() / channels))
            break;
    }
    m_decodeFinished = true;
}

} // namespace tla
