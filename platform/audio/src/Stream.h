// One internet stream: its download thread (HttpInput), the ring buffer,
// the decoder and the thread that decodes and feeds the output. Callbacks
// of the stream run on those two threads, never under a lock of the stream.
#pragma once

#include "ByteSource.h"
#include "Decoder.h"
#include "HttpInput.h"
#include "OutputDevice.h"
#include "RingBuffer.h"
#include "tunelark_audio.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tla {

struct StreamConfig {
    int netBufferMs = 2000;
    int timeoutMs = 5000;
    int prebufferPercent = 75; // of the buffer, before sound starts
    int reconnectTries = 0;    // within 30 s, after the connection of a playing stream ended
    std::uint64_t hlsBandwidth = 0; // bits a second a live-streaming variant may take; 0: any
    DWORD flags = 0;
    DOWNLOADPROC* downloadProc = nullptr;
    void* user = nullptr;
};

class Stream : private HttpListener {
public:
    Stream(std::string url, StreamConfig config, std::shared_ptr<OutputDevice> output);
    ~Stream() override;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Connects, reads the response headers and finds the format. 0 or the
    // error code. The handle is attached afterwards with setHandle().
    int open();
    void setHandle(DWORD handle) { m_handle = handle; }

    std::uint64_t decodedBytes() const { return m_ring.totalRead(); }
    std::uint64_t downloadedBytes() const { return m_ring.totalWritten(); }
    std::uint64_t bufferBytes() const { return m_ring.capacity(); }
    bool downloadEnded() const { return m_ring.closed(); }

    const char* responseHeaders() const; // kind 4 layout, nullptr before
    const char* currentMetadata() const; // nullptr until a block arrived
    HSYNC addMetadataSync(SYNCPROC* proc, void* user);
    BASS_CHANNELINFO info() const;

    void setVolume(float gain) { m_gain = gain; }
    void setPan(float pan) { m_pan = pan; }
    void play();
    void stop();

    // Stops both threads soon; join() waits for them. A thread of this
    // stream may call abort() (e.g. from a callback) but must leave the
    // join to another thread.
    void abort();
    void join();
    bool isStreamThread() const;
    bool finished() const;
    // After a free from inside a callback: no callback runs any more.
    void silence() { m_silenced = true; }

private:
    void onHeaderLine(const std::string& line) override;
    void onHeadersComplete(const std::vector<std::string>& headers) override;
    void onAudio(std::span<const std::uint8_t> bytes) override;
    void onMetadata(const std::string& text) override;
    void onReconnected() override;
    void onNothingNew() override;
    void onEnd(int error) override;

    int waitForHeaders();
    void sizeBuffer();
    void decodeLoop();
    void tellStatus(const char* line);
    bool waitUntilPlaying();
    void applyGain(std::vector<std::int16_t>& pcm) const;

    std::string m_url;
    StreamConfig m_config;
    std::shared_ptr<OutputDevice> m_output;
    std::atomic<DWORD> m_handle{0};

    RingBuffer m_ring;
    RingSource m_source;
    HttpInput m_input;
    std::unique_ptr<Decoder> m_decoder;
    std::thread m_decodeThread;
    std::thread::id m_decodeThreadId;
    std::atomic<bool> m_decodeFinished{true};

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_headersDone = false;
    bool m_ended = false;
    int m_endError = 0;
    bool m_playing = false;
    bool m_aborted = false;
    std::atomic<bool> m_silenced{false};
    std::string m_headerBlock;             // "line\0line\0\0"
    std::deque<std::string> m_metadata;     // the newest last; a few kept so pointers stay valid
    struct Sync {
        HSYNC id;
        SYNCPROC* proc;
        void* user;
    };
    std::vector<Sync> m_syncs;
    std::string m_contentType;
    std::string m_icyBitrate;

    std::atomic<float> m_gain{1.0f};
    std::atomic<float> m_pan{0.0f};
};

} // namespace tla
