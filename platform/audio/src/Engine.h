// The engine's global state: initialisation, configuration, the output and
// the table of open streams. Every method sets the calling thread's error
// code.
#pragma once

#include "EngineSettings.h"
#include "HandleTable.h"
#include "OutputDevice.h"
#include "Stream.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace tla {

class Engine {
public:
    bool init(int device, DWORD freq);
    bool free();
    bool setConfig(DWORD option, DWORD value);

    HSTREAM createStream(const char* url, DWORD flags, DOWNLOADPROC* proc, void* user);
    bool freeStream(HSTREAM handle);
    // nullptr (with BASS_ERROR_HANDLE) when the handle is no open stream.
    std::shared_ptr<Stream> stream(DWORD handle) const;
    // Volume attribute 0..scale as a gain of 0..1.
    float gainOf(int volume) const;

private:
    void releaseStream(std::shared_ptr<Stream> stream);
    void reapFinished();

    mutable std::mutex m_mutex; // init/free, the output pointer and m_opening
    std::shared_ptr<OutputDevice> m_output;
    // Streams still connecting: BASS_Free aborts them, their creator then fails.
    std::vector<std::shared_ptr<Stream>> m_opening;
    EngineSettings m_settings;
    HandleTable<Stream> m_streams;

    std::atomic<int> m_volumeScale{100};
    std::atomic<int> m_prebufferPercent{75};
    std::atomic<int> m_timeoutMs{5000};
    std::atomic<int> m_netBufferMs{0}; // 0: the build setting
    std::atomic<DWORD> m_hlsBandwidth{0};

    // Streams freed from their own callbacks, joined later by another thread.
    std::mutex m_zombieMutex;
    std::vector<std::shared_ptr<Stream>> m_zombies;
};

Engine& engine();

// Only http:// and https:// addresses are opened.
bool isStreamAddress(const char* url);

} // namespace tla
