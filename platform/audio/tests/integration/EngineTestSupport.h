// Shared pieces of the engine's integration tests: a session of the engine
// writing to a WAV file, capture of the callbacks, the WAV analysis, the
// fault server process and the Icecast fixture's state.
#pragma once

#include "tunelark_audio.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tlt {

using namespace std::chrono_literals;

// Samples a WAV output's size every few milliseconds on a thread of its own
// and keeps the longest time it did not grow while the output was running.
class GrowthWatch {
public:
    explicit GrowthWatch(std::function<long()> size);
    ~GrowthWatch();
    GrowthWatch(const GrowthWatch&) = delete;
    GrowthWatch& operator=(const GrowthWatch&) = delete;
    // The longest stand-still after the first growth, up to now.
    std::chrono::milliseconds longestStill();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Polls condition until it holds or timeout passes; the final result.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 30s);

std::string environmentOr(const char* name, const std::string& fallback = {});

// The AAC plug-in of this build.
std::string pluginPath();

// A fresh temporary folder, removed with its files at destruction.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// BASS_Init with the WAV output into a temporary folder; BASS_Free at the end.
// Reconnecting is off unless asked for: most tests want the end of a
// download to be its end.
class EngineSession {
public:
    explicit EngineSession(int netBufferMs = 0, int reconnectTries = 0);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    bool initialised() const { return m_initialised; }
    std::string wavPath() const { return m_folder.path() + "/out.wav"; }
    long wavBytes() const; // file size, -1 before the output opened it
    void free();           // BASS_Free now; the WAV header is final afterwards

private:
    TemporaryFolder m_folder;
    bool m_initialised = false;
};

// Everything the engine hands to the download callback and the metadata sync.
class StreamCapture {
public:
    static void download(const void* buffer, DWORD length, void* user);
    static void meta(HSYNC handle, DWORD channel, uintptr_t data, void* user);

    std::vector<unsigned char> bytes() const;
    std::vector<std::string> statusLines() const;
    std::vector<std::string> titles() const; // consecutive repeats collapsed
    // Every metadata's title with the audio bytes handed on before it.
    std::vector<std::pair<std::size_t, std::string>> titlesAt() const;
    bool ended() const;
    std::size_t byteCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<unsigned char> m_bytes;
    std::vector<std::string> m_statusLines;
    std::vector<std::string> m_titles;
    std::vector<std::pair<std::size_t, std::string>> m_titlesAt;
    bool m_ended = false;
};

// Opens url with the flags the player uses and this capture as the callback.
HSTREAM openStream(const std::string& url, StreamCapture& capture);

// The strings of a tag list: NUL-ended entries ended by an empty one.
std::vector<std::string> tagList(const char* tags);

// The title of a "StreamTitle='...';" metadata text; the whole text otherwise.
std::string streamTitle(const std::string& metadata);

struct WavFile {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint32_t headerDataBytes = 0;
    std::vector<std::int16_t> samples; // interleaved
    double seconds() const { return channels && sampleRate ? double(samples.size()) / channels / sampleRate : 0; }
};
bool readWav(const std::string& path, WavFile& wav);

// Frequency of the first channel from its zero crossings, over the frames
// [from, from + count).
double zeroCrossingFrequency(const WavFile& wav, std::size_t from, std::size_t count);
// Relative power of frequency in the first channel (Goertzel).
double tonePower(const WavFile& wav, double frequency, std::size_t from, std::size_t count);

std::vector<unsigned char> readFile(const std::string& path);

// Runs a program with arguments, no shell; its exit code, -1 when it failed.
// With output, what it writes to its standard output goes there.
int runProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

// The fault server script (or another fixture server that prints its port
// the same way) as a child process for the life of the object.
class FaultServer {
public:
    FaultServer();
    FaultServer(const std::string& script, const std::vector<std::string>& arguments);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;
    bool running() const { return m_port > 0; }
    std::string url(const std::string& pathAndQuery) const;
    const std::string& tonePath() const { return m_tonePath; }

private:
    void start(const std::string& script, const std::vector<std::string>& arguments);

    int m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
    std::string m_tonePath;
};

// The Icecast started by the test fixture (server.json in its state folder).
struct Icecast {
    static bool available();
    static std::string url(const std::string& mount);
    static bool setTitle(const std::string& mount, const std::string& song);
    // Restarts the source of the fixture's mount of that kind (e.g. "restart").
    static bool restartSource(const std::string& kind);
};

} // namespace tlt
