// Downloads one HTTP(S) stream with libcurl on a thread of its own and
// writes the audio bytes into a ring buffer. A live-streaming playlist
// (told by its Content-Type or its first line) is played by HlsInput on the
// same thread instead. When the ring is full the
// transfer pauses (no bytes are read from the socket) until the decoder
// makes room. In-stream metadata is cut out here, so listeners and the ring
// only ever see audio.
#pragma once

#include "IcyMetadataFilter.h"
#include "RingBuffer.h"
#include "ResumeMatcher.h"
#include "StallWatch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef void CURL;
typedef void CURLM;

namespace tla {

struct CurlApi;

class HttpListener {
public:
    virtual ~HttpListener() = default;
    // Every response header line, status lines included, without CR LF.
    virtual void onHeaderLine(const std::string& line) = 0;
    // The final response's headers are complete and its status is 2xx.
    virtual void onHeadersComplete(const std::vector<std::string>& headers) = 0;
    virtual void onAudio(std::span<const std::uint8_t> bytes) = 0;
    virtual void onMetadata(const std::string& text) = 0;
    // A stream whose connection ended was opened again and plays on; its
    // new headers are not told.
    virtual void onReconnected() = 0;
    // A reopened connection brought nothing but a repeat of what was heard
    // until it ended, or until the buffer ran dry; once per connection.
    virtual void onNothingNew() = 0;
    // The transfer is over for good; error is 0 at a clean end or after abort().
    virtual void onEnd(int error) = 0;
};

struct HttpOptions {
    int connectTimeoutMs = 5000;
    int stallTimeoutMs = 5000;
    // Less than this over the stall time-out counts as a stall: a server
    // that trickles a few bytes a second must not hold an open or a
    // playing stream for ever. Far below any real stream's rate.
    std::size_t stallBytesPerSecond = 256;
    long maxRedirects = 10;
    std::size_t maxHeaderBytes = 64 * 1024;
    // A stream that played and then lost its connection (closed by the
    // server, a network error, a stall) is opened again up to this many
    // times within 30 s; 0: never.
    int reconnectTries = 0;
    // The highest variant bandwidth of a live-streaming playlist to take
    // (bits a second); 0: no limit.
    std::uint64_t hlsBandwidth = 0;
};

class HttpInput {
public:
    HttpInput(std::string url, HttpOptions options, RingBuffer& ring, HttpListener& listener);
    ~HttpInput();
    HttpInput(const HttpInput&) = delete;
    HttpInput& operator=(const HttpInput&) = delete;

    // Starts the download thread; false when libcurl can't be opened.
    bool start();
    // Ends the transfer soon; safe from any thread, also from a listener.
    void abort();
    void join();
    std::thread::id threadId() const { return m_threadId; }
    bool finished() const { return m_finished; }

private:
    static std::size_t headerCallback(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t writeCallback(char* data, std::size_t size, std::size_t count, void* self);

    void run();
    // One connection from request to its end; the curl result. complete:
    // a body of known length arrived whole (a file, not a stream).
    int transfer(CURLM* multi, bool& complete);
    bool pause(std::chrono::milliseconds delay);
    std::size_t onHeaderData(const char* data, std::size_t size);
    std::size_t onBodyData(const std::uint8_t* data, std::size_t size);
    bool flushPending();
    void feedBody(std::span<const std::uint8_t> body);
    bool sniffBody(const std::uint8_t* data, std::size_t size);
    void playAsAudio();
    void takeAudio(std::span<const std::uint8_t> audio);
    void takeMetadata(const std::string& text);
    // Hands on what the resume matcher gave out of `held` bytes, with the
    // metadata that came among them in its place.
    void handOnResumed(std::size_t held);
    void deliverAudio(std::span<const std::uint8_t> audio);
    void finishHeaders(const std::string& blankLine);
    int endError(int curlResult) const;
    void wake();
    void tellNothingNew();

    std::string m_url;
    HttpOptions m_options;
    const CurlApi* m_curl = nullptr; // set before the thread starts
    RingBuffer& m_ring;
    HttpListener& m_listener;

    std::thread m_thread;
    std::thread::id m_threadId;
    std::atomic<bool> m_aborted{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_waitingForSpace{false};
    std::mutex m_multiMutex; // a wake-up never meets a handle being cleaned up
    void* m_multi = nullptr;
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseEnded;

    // Owned by the download thread.
    CURL* m_easy = nullptr;
    bool m_live = false;         // a response of this stream played
    bool m_reconnecting = false; // the connection now is a reopened one
    std::vector<std::string> m_headers;
    std::size_t m_headerBytes = 0;
    bool m_headersDone = false;
    int m_statusError = 0;
    bool m_stalled = false;
    bool m_broughtAudio = false; // this connection handed on audio
    bool m_toldNothingNew = false;
    StallWatch m_stallWatch;
    IcyMetadataFilter m_filter;
    ResumeMatcher m_resume;
    std::vector<std::uint8_t> m_resumed; // what the matcher hands on
    // Metadata that came while the matcher held bytes, and how many it held
    // then: it is told where it came in the audio, not before it.
    std::vector<std::pair<std::size_t, std::string>> m_heldMetadata;
    std::vector<std::uint8_t> m_pending; // audio that did not fit into the ring
    // The first body bytes, held until they tell a playlist from audio.
    bool m_sniffing = false;
    std::vector<std::uint8_t> m_sniffed;
    // The response is a playlist: its body, kept whole, and its address.
    bool m_playlist = false;
    std::string m_playlistBody;
    std::string m_playlistUrl;
};

// The value of header `name` (case-insensitive) in "Name: value" lines.
std::string headerValue(const std::vector<std::string>& headers, const std::string& name);

} // namespace tla
