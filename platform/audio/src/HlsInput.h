// Plays an HTTP Live Streaming playlist on the transfer's thread: picks the
// variant, follows a live media playlist (reloads, sequence numbers, no
// segment twice, forward past what the server dropped), fetches each
// segment once and ahead of need, decrypts AES-128 ones, and writes their
// elementary audio into the stream's ring with the titles in between.
// A failed segment and a playlist that stops moving are tried again as the
// engine's reconnect setting allows.
#pragma once

#include "Aes128Cbc.h"
#include "HlsPlaylist.h"
#include "ReconnectPolicy.h"
#include "ResourceFetch.h"
#include "SegmentDemuxer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

typedef void CURLM;

namespace tla {

struct CurlApi;
struct HttpOptions;
class HttpListener;
class RingBuffer;

class HlsInput {
public:
    HlsInput(const CurlApi& curl, CURLM* multi, const HttpOptions& options, RingBuffer& ring, HttpListener& listener,
             const std::atomic<bool>& aborted, std::atomic<bool>& waitingForSpace);

    // Plays the playlist that came from url (after redirects) with these
    // response headers, until its end, an error or an abort. The error code
    // of the end (0 at a clean end or after an abort). Tells the listener's
    // onHeadersComplete only once the first segment is there.
    int run(const std::string& url, const std::string& body, const std::vector<std::string>& headers);

private:
    using Clock = std::chrono::steady_clock;
    struct Piece {
        std::vector<std::uint8_t> audio;
        std::string metadata;
        bool breakBefore = false; // the audio does not follow what came before
        bool endsSegment = false;
        std::size_t offset = 0;   // written so far
    };

    int openMediaPlaylist(const std::string& url, const std::string& body);
    int takePlaylist(const HlsMediaPlaylist& playlist, bool first);
    int reload();
    int playSegment(const HlsSegment& segment);
    int keyFor(const HlsSegment& segment, AesKey& key);
    int initFor(const HlsSegment& segment);
    const HlsSegment* nextSegment();
    bool mayRetry(int error);
    void pause(std::chrono::milliseconds duration);
    void flush();
    bool drained() const { return m_pending.empty(); }

    RingBuffer& m_ring;
    HttpListener& m_listener;
    const std::atomic<bool>& m_aborted;
    std::atomic<bool>& m_waitingForSpace;
    const HttpOptions& m_options;
    ResourceFetch m_fetch;
    std::unique_ptr<SegmentDemuxer> m_demuxer;
    ReconnectPolicy m_reconnect;

    std::vector<std::string> m_headers;
    std::string m_mediaUrl;
    HlsMediaPlaylist m_playlist;
    std::uint64_t m_next = 0;       // sequence number of the next segment to fetch
    bool m_breakNext = false;       // the next segment does not follow the last one
    bool m_started = false;         // the first segment was handed on
    bool m_reconnecting = false;    // after a failure, until a segment comes again
    bool m_reloadFirst = false;     // load the playlist before the next segment
    int m_reloadError = 0;          // of the last load, when it failed
    Clock::time_point m_nextReload;
    Clock::time_point m_lastNew;    // a load last brought a new segment
    std::string m_keyUri;
    AesKey m_key{};
    std::string m_initUri;
    std::string m_lastTitle;
    std::deque<Piece> m_pending;    // what did not fit into the ring yet
    std::size_t m_pendingSegments = 0;
};

} // namespace tla
