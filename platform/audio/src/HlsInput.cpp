#include "HlsInput.h"

#include "HlsLiveSchedule.h"
#include "HlsVariantChoice.h"
#include "HttpInput.h"
#include "RingBuffer.h"
#include "tunelark_audio.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tla {

namespace {

// Segments fetched but not yet all in the ring: the next one is there when
// a reload or a segment is slow, and memory stays a few segments.
constexpr std::size_t kSegmentsAhead = 2;
// Far above any audio segment (10 s at 320 kbit/s are 400 KB).
constexpr std::size_t kMaxSegmentBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxInitBytes = 1024 * 1024;
constexpr std::size_t kMaxKeyBytes = 64;
constexpr std::chrono::milliseconds kIdlePoll{200};

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Without an IV in the playlist the sequence number is the IV, big-endian.
AesKey sequenceIv(std::uint64_t sequence)
{
    AesKey iv{};
    for (int i = 0; i < 8; ++i)
        iv[std::size_t(15 - i)] = std::uint8_t(sequence >> (8 * i));
    return iv;
}

// What may come right when tried again; a wrong format or address will not.
bool isPassing(int error)
{
    return error == BASS_ERROR_NOTFOUND || error == BASS_ERROR_FILEOPEN || error == BASS_ERROR_NONET
        || error == BASS_ERROR_TIMEOUT;
}

bool looksLikePlaylist(const std::vector<std::uint8_t>& bytes)
{
    static const char marker[] = "#EXTM3U";
    return bytes.size() >= sizeof marker - 1 && std::memcmp(bytes.data(), marker, sizeof marker - 1) == 0;
}

} // namespace

HlsInput::HlsInput(const CurlApi& curl, CURLM* multi, const HttpOptions& options, RingBuffer& ring,
                   HttpListener& listener, const std::atomic<bool>& aborted, std::atomic<bool>& waitingForSpace)
    : m_ring(ring), m_listener(listener), m_aborted(aborted), m_waitingForSpace(waitingForSpace), m_options(options),
      m_fetch(curl, multi, options, aborted, [this] { flush(); }), m_demuxer(makeSegmentDemuxer()),
      m_reconnect(options.reconnectTries)
{
}

int HlsInput::run(const std::string& url, const std::string& body, const std::vector<std::string>& headers)
{
    m_headers = headers;
    if (int error = openMediaPlaylist(url, body))
        return error;
    const std::chrono::milliseconds stallTimeout(m_options.stallTimeoutMs);
    while (!m_aborted) {
        const HlsSegment* segment = m_reloadFirst ? nullptr : nextSegment();
        const auto now = Clock::now();
        const bool live = !m_playlist.endList || m_reloadFirst;
        int error = 0;
        if (segment && m_pendingSegments < kSegmentsAhead) {
            const HlsSegment copy = *segment;
            error = playSegment(copy);
        } else if (!segment && !live) {
            if (drained())
                return 0;
            m_fetch.waitOnce(kIdlePoll);
        } else if (live && now >= m_nextReload) {
            error = reload();
        } else if (live && now - m_lastNew >= stallLimit(m_playlist, stallTimeout)) {
            error = m_reloadError ? m_reloadError : BASS_ERROR_TIMEOUT; // the playlist stopped moving
        } else {
            const auto untilReload = std::chrono::duration_cast<std::chrono::milliseconds>(m_nextReload - now);
            m_fetch.waitOnce(live ? std::clamp(untilReload, std::chrono::milliseconds(1), kIdlePoll) : kIdlePoll);
        }
        if (error && !m_aborted && !mayRetry(error))
            return error;
    }
    return 0;
}

int HlsInput::openMediaPlaylist(const std::string& url, const std::string& body)
{
    std::string text = body;
    std::string at = url;
    HlsPlaylistKind kind = hlsPlaylistKind(text);
    if (kind == HlsPlaylistKind::Master) {
        // A variant is a media playlist; a master that leads to another
        // master (or to itself) is refused rather than followed.
        const std::string variant = chooseVariant(parseMasterPlaylist(text, at), m_options.hlsBandwidth);
        if (variant.empty())
            return BASS_ERROR_FORMAT;
        FetchResult result = m_fetch.fetch(variant, kMaxHlsPlaylistBytes);
        if (result.error || m_aborted)
            return result.error;
        text = asText(result.body);
        at = result.effectiveUrl;
        kind = hlsPlaylistKind(text);
    }
    if (kind != HlsPlaylistKind::Media)
        return BASS_ERROR_FORMAT;
    m_mediaUrl = at;
    return takePlaylist(parseMediaPlaylist(text, at), true);
}

int HlsInput::takePlaylist(const HlsMediaPlaylist& playlist, bool first)
{
    bool changed = true;
    if (first) {
        if (playlist.segments.empty() && playlist.endList)
            return BASS_ERROR_FORMAT;
        m_next = playlist.segments.empty() ? playlist.mediaSequence : playlist.segments[startIndex(playlist)].sequence;
    } else if (playlist.mediaSequence < m_playlist.mediaSequence) {
        // The server started its sequence again: play on from its live edge.
        m_next = playlist.segments.empty() ? playlist.mediaSequence : playlist.segments[startIndex(playlist)].sequence;
        m_breakNext = true;
    } else {
        const auto lastOf = [](const HlsMediaPlaylist& p) {
            return p.segments.empty() ? std::uint64_t(0) : p.segments.back().sequence + 1;
        };
        changed = lastOf(playlist) > lastOf(m_playlist) || playlist.endList != m_playlist.endList;
    }
    m_playlist = playlist;
    const auto now = Clock::now();
    if (changed)
        m_lastNew = now;
    m_nextReload = now + reloadDelay(m_playlist, changed);
    return 0;
}

int HlsInput::reload()
{
    FetchResult result = m_fetch.fetch(m_mediaUrl, kMaxHlsPlaylistBytes);
    if (m_aborted)
        return 0;
    const std::string text = asText(result.body);
    int error = result.error ? result.error : hlsPlaylistKind(text) != HlsPlaylistKind::Media ? BASS_ERROR_FORMAT : 0;
    if (error) {
        // A load that failed is a load that brought nothing new: the stall
        // limit ends a playlist that stays away, with this error.
        m_reloadError = error;
        m_nextReload = Clock::now() + reloadDelay(m_playlist, false);
        return 0;
    }
    m_reloadError = 0;
    m_reloadFirst = false;
    return takePlaylist(parseMediaPlaylist(text, result.effectiveUrl), false);
}

const HlsSegment* HlsInput::nextSegment()
{
    bool skipped = false;
    const std::optional<std::size_t> index = segmentIndex(m_playlist, m_next, skipped);
    if (!index)
        return nullptr;
    const HlsSegment& segment = m_playlist.segments[*index];
    if (skipped) { // the server dropped segments before we had them
        m_next = segment.sequence;
        m_breakNext = true;
    }
    return &segment;
}

int HlsInput::playSegment(const HlsSegment& segment)
{
    if (segment.byteRange || segment.key.method == HlsKeyMethod::Unsupported)
        return BASS_ERROR_FORMAT;
    AesKey key{};
    if (segment.key.method == HlsKeyMethod::Aes128)
        if (int error = keyFor(segment, key))
            return error;
    if (int error = initFor(segment))
        return error;
    FetchResult result = m_fetch.fetch(segment.uri, kMaxSegmentBytes);
    if (result.error || m_aborted)
        return result.error;
    if (segment.key.method == HlsKeyMethod::Aes128
        && !decryptAes128Cbc(result.body, key, segment.key.hasIv ? segment.key.iv : sequenceIv(segment.sequence)))
        return BASS_ERROR_FORMAT;
    std::vector<SegmentPiece> pieces;
    if (looksLikePlaylist(result.body) || !m_demuxer->demux(result.body, pieces))
        return BASS_ERROR_FORMAT;

    if (!m_started) {
        m_started = true;
        m_listener.onHeadersComplete(m_headers);
    } else if (m_reconnecting) {
        m_reconnecting = false;
        m_reconnect.succeeded();
        m_listener.onReconnected();
    }
    if (!segment.title.empty() && segment.title != m_lastTitle) {
        m_lastTitle = segment.title;
        m_pending.push_back({{}, "StreamTitle='" + segment.title + "';"});
    }
    bool breakBefore = std::exchange(m_breakNext, false);
    for (SegmentPiece& piece : pieces) {
        if (!piece.metadata.empty()) {
            m_pending.push_back({{}, std::move(piece.metadata)});
        } else if (!piece.audio.empty()) {
            m_pending.push_back({std::move(piece.audio), {}, std::exchange(breakBefore, false)});
        }
    }
    m_pending.push_back({}); // marks where the segment ends
    m_pending.back().endsSegment = true;
    ++m_pendingSegments;
    m_next = segment.sequence + 1;
    flush();
    return 0;
}

int HlsInput::keyFor(const HlsSegment& segment, AesKey& key)
{
    if (segment.key.uri.empty())
        return BASS_ERROR_FORMAT;
    if (segment.key.uri != m_keyUri) {
        FetchResult result = m_fetch.fetch(segment.key.uri, kMaxKeyBytes);
        if (result.error || m_aborted)
            return result.error;
        if (result.body.size() != m_key.size())
            return BASS_ERROR_FORMAT;
        std::copy(result.body.begin(), result.body.end(), m_key.begin());
        m_keyUri = segment.key.uri;
    }
    key = m_key;
    return 0;
}

int HlsInput::initFor(const HlsSegment& segment)
{
    if (segment.initUri.empty() || segment.initUri == m_initUri)
        return 0;
    FetchResult result = m_fetch.fetch(segment.initUri, kMaxInitBytes);
    if (result.error || m_aborted)
        return result.error;
    m_demuxer->setInit(result.body);
    m_initUri = segment.initUri;
    return 0;
}

bool HlsInput::mayRetry(int error)
{
    std::chrono::milliseconds delay{0};
    if (!m_started || !isPassing(error) || !m_reconnect.nextAttempt(Clock::now(), delay))
        return false;
    m_reconnecting = true;
    pause(delay);
    m_reloadFirst = true;
    m_nextReload = Clock::now();
    m_lastNew = m_nextReload;
    return true;
}

void HlsInput::pause(std::chrono::milliseconds duration)
{
    const auto until = Clock::now() + duration;
    for (auto now = Clock::now(); !m_aborted && now < until; now = Clock::now())
        m_fetch.waitOnce(std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1));
}

void HlsInput::flush()
{
    while (!m_pending.empty()) {
        Piece& piece = m_pending.front();
        if (!piece.metadata.empty()) {
            m_listener.onMetadata(piece.metadata);
        } else if (piece.offset < piece.audio.size()) {
            if (std::exchange(piece.breakBefore, false))
                m_ring.markBreak();
            const std::size_t written = m_ring.write(piece.audio.data() + piece.offset, piece.audio.size() - piece.offset);
            if (written)
                m_listener.onAudio({piece.audio.data() + piece.offset, written});
            piece.offset += written;
            if (piece.offset < piece.audio.size())
                break;
        }
        if (piece.endsSegment)
            --m_pendingSegments;
        m_pending.pop_front();
    }
    m_waitingForSpace = !m_pending.empty();
}

} // namespace tla
