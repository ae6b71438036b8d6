// The engine against a real Icecast fed by ffmpeg (ctest fixture "icecast").
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace tlt;

namespace {

constexpr int kFramesPerSecond = 44100;
constexpr long kBytesPerSecond = kFramesPerSecond * 4;

class IcecastStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Icecast::available())
            GTEST_SKIP() << "no Icecast fixture (TUNELARK_ICECAST_STATE)";
        ASSERT_TRUE(engine.initialised()) << "BASS_Init error " << BASS_ErrorGetCode();
    }
    void TearDown() override
    {
        if (stream)
            BASS_StreamFree(stream);
    }

    static bool loadAacPlugin()
    {
        return BASS_PluginLoad(pluginPath().c_str(), 0) != 0;
    }

    EngineSession engine;
    StreamCapture capture;
    HSTREAM stream = 0;
};

struct ToneCase {
    const char* mount;
    double frequency;
    DWORD ctype;
};

TEST_F(IcecastStream, DecodesEachFormatToItsToneForAsLongAsItPlayed)
{
    engine.free(); // each tone gets an engine and a WAV file of its own
    const ToneCase cases[] = {
        {"/tone.mp3", 440, BASS_CTYPE_STREAM_MP3},
        {"/tone.aac", 660, BASS_CTYPE_STREAM_AAC},
        {"/tone.ogg", 550, BASS_CTYPE_STREAM_OGG},
    };
    for (const ToneCase& tone : cases) {
        SCOPED_TRACE(tone.mount);
        EngineSession session;
        ASSERT_TRUE(session.initialised());
        ASSERT_TRUE(loadAacPlugin());
        StreamCapture toneCapture;
        const HSTREAM toneStream = openStream(Icecast::url(tone.mount), toneCapture);
        ASSERT_NE(toneStream, 0u) << "error " << BASS_ErrorGetCode();
        BASS_CHANNELINFO info {};
        ASSERT_TRUE(BASS_ChannelGetInfo(toneStream, &info));
        EXPECT_EQ(info.ctype, tone.ctype);

        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(BASS_ChannelPlay(toneStream, 0));
        EXPECT_TRUE(waitFor([&] { return session.wavBytes() >= 44 + 3 * kBytesPerSecond; }));
        BASS_ChannelStop(toneStream);
        const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        BASS_StreamFree(toneStream);
        session.free();

        WavFile wav;
        ASSERT_TRUE(readWav(session.wavPath(), wav));
        EXPECT_EQ(wav.sampleRate, kFramesPerSecond);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.headerDataBytes, wav.samples.size() * 2) << "header not final after BASS_Free";
        // Paced like a device: the file holds about the time it played.
        EXPECT_GE(wav.seconds(), 3.0);
        EXPECT_LE(wav.seconds(), played + 1.0);

        const std::size_t from = kFramesPerSecond, count = kFramesPerSecond * 2; // skip the start
        EXPECT_NEAR(zeroCrossingFrequency(wav, from, count), tone.frequency, tone.frequency * 0.01);
        EXPECT_GT(tonePower(wav, tone.frequency, from, count), 0.8);
        for (const ToneCase& other : cases) {
            if (other.frequency != tone.frequency) {
                EXPECT_LT(tonePower(wav, other.frequency, from, count), 0.05) << other.frequency;
            }
        }
    }
}

TEST_F(IcecastStream, ResponseHeadersAndStatusLineComeThrough)
{
    stream = openStream(Icecast::url("/tone.mp3"), capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    const std::vector<std::string> headers = tagList(BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    auto has = [&](const std::string& entry) { return std::count(headers.begin(), headers.end(), entry) == 1; };
    EXPECT_TRUE(has("icy-name:Tunelark Test Tone"));
    EXPECT_TRUE(has("icy-genre:Test"));
    EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [](const std::string& h) {
        return h.rfind("icy-metaint:", 0) == 0;
    }));
    ASSERT_FALSE(capture.statusLines().empty());
    EXPECT_EQ(capture.statusLines().front(), "HTTP/1.0 200 OK");
}

TEST_F(IcecastStream, BuffersPastThreeQuartersAsThePlayerWaitsFor)
{
    stream = openStream(Icecast::url("/tone.mp3"), capture);
    ASSERT_NE(stream, 0u);
    long long progress = 0;
    EXPECT_TRUE(waitFor([&] {
        const DWORD end = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END);
        const DWORD downloaded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DOWNLOAD);
        const DWORD decoded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DECODE);
        if (end == 0xFFFFFFFFu || end == 0 || downloaded == 0xFFFFFFFFu || decoded == 0xFFFFFFFFu)
            return false;
        EXPECT_GE(downloaded, decoded);
        progress = std::llround((double(downloaded) - double(decoded)) * 100 / end);
        return progress > 75;
    })) << "progress stayed at " << progress;
}

TEST_F(IcecastStream, TitlesArriveInOrderAndDownloadHoldsNoMetadata)
{
    stream = openStream(Icecast::url("/tone.mp3"), capture);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, 0));
    const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    std::vector<std::string> sent;
    for (const char* word : {"First", "Second", "Third"}) {
        sent.push_back(std::string(word) + " " + run);
        ASSERT_TRUE(Icecast::setTitle("/tone.mp3", sent.back()));
        EXPECT_TRUE(waitFor([&] {
            const auto titles = capture.titles();
            return !titles.empty() && titles.back() == sent.back();
        })) << "title " << sent.back() << " did not arrive";
    }
    std::vector<std::string> ours;
    for (const std::string& title : capture.titles())
        if (title.find(run) != std::string::npos)
            ours.push_back(title);
    EXPECT_EQ(ours, sent);
    EXPECT_EQ(streamTitle(BASS_ChannelGetTags(stream, BASS_TAG_META) ? BASS_ChannelGetTags(stream, BASS_TAG_META) : ""),
              sent.back());

    const std::vector<unsigned char> bytes = capture.bytes();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("StreamTitle"), std::string::npos);
    EXPECT_GT(bytes.size(), 16000u);
}

TEST_F(IcecastStream, AStreamWhoseSourceRestartsPlaysOnWithOneStatusLine)
{
    engine.free();
    EngineSession session(0, 5);
    ASSERT_TRUE(session.initialised());
    stream = openStream(Icecast::url("/restart.mp3"), capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    GrowthWatch watch([&] { return session.wavBytes(); });
    ASSERT_TRUE(BASS_ChannelPlay(stream, 0));
    ASSERT_TRUE(waitFor([&] { return session.wavBytes() >= 44 + kBytesPerSecond; }));
    ASSERT_TRUE(Icecast::restartSource("restart"));
    EXPECT_TRUE(waitFor([&] {
        const auto lines = capture.statusLines();
        return std::count(lines.begin(), lines.end(), "reconnected") > 0;
    })) << "the stream was not opened again";
    const long afterRestart = session.wavBytes();
    EXPECT_TRUE(waitFor([&] { return session.wavBytes() >= afterRestart + 2 * kBytesPerSecond; }));
    EXPECT_LT(watch.longestStill(), 2000ms) << "audio did not resume soon enough";
    EXPECT_FALSE(capture.ended());
    const auto lines = capture.statusLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "reconnected"), 1);
    BASS_StreamFree(stream);
    stream = 0;
    session.free();
    WavFile wav;
    ASSERT_TRUE(readWav(session.wavPath(), wav));
    // After the restart the tone again, but for the new source's first
    // frames (its encoder starts with silence).
    const std::size_t quarter = kFramesPerSecond / 4, frames = wav.samples.size() / 2;
    int toneQuarters = 0, quarters = 0;
    for (std::size_t at = frames - 8 * quarter; at + quarter <= frames; at += quarter, ++quarters)
        toneQuarters += std::abs(zeroCrossingFrequency(wav, at, quarter) - 440) < 440 * 0.02;
    EXPECT_GE(toneQuarters, quarters - 2);
}

TEST_F(IcecastStream, AacNeedsThePlugin)
{
    EXPECT_EQ(openStream(Icecast::url("/tone.aac"), capture), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FORMAT);
    ASSERT_TRUE(loadAacPlugin());
    StreamCapture second;
    const HSTREAM aac = openStream(Icecast::url("/tone.aac"), second);
    EXPECT_NE(aac, 0u) << "error " << BASS_ErrorGetCode();
    BASS_StreamFree(aac); // before its capture goes

}

} // namespace
