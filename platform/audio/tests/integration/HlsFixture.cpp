#include "HlsFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tlt {

std::string hlsServerScript() { return environmentOr("TUNELARK_HLS_SERVER", TUNELARK_HLS_SERVER); }

std::string httpGet(int port, const std::string& path)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (write(fd, request.data(), request.size()) == ssize_t(request.size())) {
            char buffer[65536];
            for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
                answer.append(buffer, std::size_t(got));
        }
    }
    close(fd);
    const std::size_t body = answer.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

SegmentLog segmentLog(int port, const std::string& key)
{
    const std::string json = httpGet(port, "/log/" + key);
    SegmentLog log;
    const std::size_t open = json.find('['), close = json.find(']');
    if (open == std::string::npos || close == std::string::npos)
        return log;
    std::string list = json.substr(open + 1, close - open - 1);
    for (char* at = list.data(); *at;) {
        char* end = nullptr;
        const long n = std::strtol(at, &end, 10);
        if (end == at)
            break;
        log.segments.push_back(n);
        at = end + (*end == ',' ? 1 : 0);
    }
    const std::size_t hex = json.find("\"bytes\": \"");
    if (hex != std::string::npos)
        for (std::size_t at = hex + 10; at + 1 < json.size() && json[at] != '"'; at += 2)
            log.bytes.push_back(static_cast<unsigned char>(std::stoi(json.substr(at, 2), nullptr, 16)));
    return log;
}

bool consecutive(const std::vector<long>& segments)
{
    for (std::size_t i = 1; i < segments.size(); ++i)
        if (segments[i] != segments[i - 1] + 1)
            return false;
    return true;
}

long residentKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

std::unique_ptr<FaultServer> HlsStationTest::server;

void HlsStationTest::SetUpTestSuite() { server = std::make_unique<FaultServer>(hlsServerScript(), std::vector<std::string>{}); }

void HlsStationTest::TearDownTestSuite() { server.reset(); }

void HlsStationTest::SetUp()
{
    ASSERT_TRUE(server->running()) << "HLS server did not start (TUNELARK_HLS_SERVER)";
    freshEngine();
}

void HlsStationTest::TearDown()
{
    if (stream)
        BASS_StreamFree(stream);
}

void HlsStationTest::freshEngine(int reconnectTries)
{
    if (stream)
        BASS_StreamFree(stream);
    stream = 0;
    engine.reset();
    engine.emplace(0, reconnectTries);
    ASSERT_TRUE(engine->initialised()) << "BASS_Init error " << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_PluginLoad(pluginPath().c_str(), 0));
    capture.emplace();
}

std::string HlsStationTest::freshKey(const std::string& name)
{
    static int counter = 0;
    return name + std::to_string(++counter) + "-" + std::to_string(getpid());
}

int HlsStationTest::port()
{
    const std::string url = server->url("");
    return std::atoi(url.c_str() + url.rfind(':') + 1);
}

void HlsStationTest::playFor(double seconds, std::chrono::milliseconds timeout)
{
    ASSERT_TRUE(BASS_ChannelPlay(stream, 0));
    EXPECT_TRUE(waitFor([&] { return engine->wavBytes() >= 44 + long(seconds * kWavBytesPerSecond); }, timeout))
        << "WAV bytes " << engine->wavBytes();
    BASS_StreamFree(stream);
    stream = 0;
    engine->free();
}

void HlsStationTest::expectTone(double frequency)
{
    WavFile wav;
    ASSERT_TRUE(readWav(engine->wavPath(), wav));
    const std::size_t from = kWavFramesPerSecond / 2, count = std::size_t(kWavFramesPerSecond) * 2;
    ASSERT_GE(wav.samples.size() / 2, from + count);
    EXPECT_NEAR(zeroCrossingFrequency(wav, from, count), frequency, frequency * 0.01);
    EXPECT_GT(tonePower(wav, frequency, from, count), 0.8);
}

void HlsStationTest::expectBytesOf(const SegmentLog& log) const
{
    const std::vector<unsigned char> seen = capture->bytes();
    ASSERT_FALSE(seen.empty());
    ASSERT_LE(seen.size(), log.bytes.size());
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), log.bytes.begin()));
}

} // namespace tlt
