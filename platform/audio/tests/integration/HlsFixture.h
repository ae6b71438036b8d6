// The live-streaming tests' server (fixtures/hls_server.py) and what the
// tests ask of it: the log of the segments it served, and a test base that
// plays one of its stations into a WAV file.
#pragma once

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tlt {

inline constexpr int kWavFramesPerSecond = 44100;
inline constexpr long kWavBytesPerSecond = kWavFramesPerSecond * 4;

std::string hlsServerScript();

// A plain GET on 127.0.0.1; the body, empty when it failed.
std::string httpGet(int port, const std::string& path);

struct SegmentLog {
    std::vector<long> segments;       // served whole, in order
    std::vector<unsigned char> bytes; // their audio, joined
};
SegmentLog segmentLog(int port, const std::string& key);

// Whether each segment follows the one before (no repeat, none left out).
bool consecutive(const std::vector<long>& segments);

// A field of /proc/self/status in kB (VmHWM: the peak, VmRSS: now).
long residentKilobytes(const char* field = "VmHWM:");

class HlsStationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // An engine with a WAV file of its own and a new capture.
    void freshEngine(int reconnectTries = 0);
    // A stream key of its own for every use, so the server's state is fresh.
    static std::string freshKey(const std::string& name);
    static int port();
    // Plays until the WAV output holds `seconds` of sound, then frees the
    // stream and the engine (the WAV header is final then).
    void playFor(double seconds, std::chrono::milliseconds timeout = 60s);
    void expectTone(double frequency);
    // What the download callback saw is what the server served, in order,
    // up to where the stream was freed.
    void expectBytesOf(const SegmentLog& log) const;

    static std::unique_ptr<FaultServer> server;
    std::optional<EngineSession> engine;
    std::optional<StreamCapture> capture;
    HSTREAM stream = 0;
};

} // namespace tlt
