// The engine against live-streaming stations on 127.0.0.1: playlists and
// packed-audio segments made by the HLS fixture server, and a live ffmpeg.
// Each plays its tone; the server's log shows which segments were fetched.
#include "EngineTestSupport.h"
#include "HlsFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace tlt;

namespace {

class HlsStream : public HlsStationTest {};

TEST_F(HlsStream, PackedAudioPlaysItsToneEachSegmentOnceInOrderWithItsTitles)
{
    struct Case {
        const char* codec;
        double frequency;
        DWORD ctype;
    } cases[] = {{"aac", 660, BASS_CTYPE_STREAM_AAC}, {"mp3", 440, BASS_CTYPE_STREAM_MP3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        freshEngine();
        const std::string key = freshKey("live");
        stream = openStream(server->url("/hls/" + key + "/index.m3u8?titles=1&codec=" + c.codec + "&freq="
                                        + std::to_string(int(c.frequency))),
                            *capture);
        ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
        BASS_CHANNELINFO info{};
        ASSERT_TRUE(BASS_ChannelGetInfo(stream, &info));
        EXPECT_EQ(info.ctype, c.ctype);
        const char* atOpen = BASS_ChannelGetTags(stream, BASS_TAG_META);
        ASSERT_NE(atOpen, nullptr);
        std::vector<std::string> titles = {streamTitle(atOpen)};
        playFor(4.5);
        expectTone(c.frequency);

        const SegmentLog log = segmentLog(port(), key);
        ASSERT_GE(log.segments.size(), 5u);
        EXPECT_TRUE(consecutive(log.segments)) << ::testing::PrintToString(log.segments);
        EXPECT_EQ(log.segments.front(), 102); // three from the live edge of 100..104
        expectBytesOf(log);
        // One title per two segments, in order: the one at the open, then
        // each one the sync told.
        for (const std::string& title : capture->titles())
            if (title != titles.back())
                titles.push_back(title);
        ASSERT_GE(titles.size(), 2u);
        const int first = std::atoi(titles[0].c_str() + titles[0].rfind(' '));
        EXPECT_GE(first, 51);
        for (std::size_t i = 0; i < titles.size(); ++i)
            EXPECT_EQ(titles[i], "Tone - Part " + std::to_string(first + int(i)));
        EXPECT_LE(first + int(titles.size()) - 1, int(log.segments.back() / 2));
    }
}

TEST_F(HlsStream, AFinishedPlaylistPlaysToItsEndWhateverItsContentType)
{
    for (const char* type : {"application/vnd.apple.mpegurl", "application/x-mpegURL", "audio/mpegurl",
                             "text/plain", "application/octet-stream"}) {
        SCOPED_TRACE(type);
        StreamCapture finished;
        const std::string key = freshKey("vod");
        const HSTREAM vod =
            openStream(server->url("/hls/" + key + "/index.m3u8?count=3&type=" + std::string(type)), finished);
        ASSERT_NE(vod, 0u) << "error " << BASS_ErrorGetCode();
        ASSERT_TRUE(BASS_ChannelPlay(vod, 0));
        EXPECT_TRUE(waitFor([&] { return finished.ended(); }));
        BASS_StreamFree(vod);
        const SegmentLog log = segmentLog(port(), key);
        EXPECT_EQ(log.segments, (std::vector<long>{100, 101, 102}));
        EXPECT_EQ(finished.bytes(), log.bytes);
    }
}

TEST_F(HlsStream, AMasterPlaylistPlaysTheBestVariantWithinTheBandwidth)
{
    struct Case {
        DWORD bandwidth;
        double frequency;
        int variant;
    } cases[] = {{0, 880, 1}, {100000, 330, 0}, {1000, 330, 0}, {128000, 880, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bandwidth);
        freshEngine();
        ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_HLS_BANDWIDTH, c.bandwidth));
        const std::string key = freshKey("master");
        stream = openStream(server->url("/master/" + key + ".m3u8?bw=64000,128000&freq=330,880"), *capture);
        ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
        playFor(3);
        expectTone(c.frequency);
        EXPECT_FALSE(segmentLog(port(), key + "-" + std::to_string(c.variant)).segments.empty());
        EXPECT_TRUE(segmentLog(port(), key + "-" + std::to_string(1 - c.variant)).segments.empty());
    }
}

TEST_F(HlsStream, ASegmentThatFailsOnceIsFetchedAgainAndNothingIsLeftOut)
{
    freshEngine(3);
    const std::string key = freshKey("retry");
    stream = openStream(server->url("/hls/" + key + "/index.m3u8?missingonce=104"), *capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    playFor(4.5);
    const SegmentLog log = segmentLog(port(), key);
    EXPECT_TRUE(consecutive(log.segments)) << ::testing::PrintToString(log.segments);
    EXPECT_TRUE(std::count(log.segments.begin(), log.segments.end(), 104) == 1);
    expectBytesOf(log);
    const std::vector<std::string> lines = capture->statusLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "reconnected"), 1);
    expectTone(660);
}

TEST_F(HlsStream, SegmentsThatAreGoneFailTheOpenOrEndTheStream)
{
    StreamCapture none;
    EXPECT_EQ(openStream(server->url("/hls/" + freshKey("gone") + "/index.m3u8?missing=0"), none), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTFOUND);

    const std::string key = freshKey("gone");
    stream = openStream(server->url("/hls/" + key + "/index.m3u8?missing=104"), *capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, 0));
    EXPECT_TRUE(waitFor([&] { return capture->ended(); }));
    const SegmentLog log = segmentLog(port(), key);
    EXPECT_EQ(log.segments, (std::vector<long>{102, 103}));
    EXPECT_EQ(capture->bytes(), log.bytes);
}

TEST_F(HlsStream, APlaylistThatStopsMovingCountsAsAStall)
{
    ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 2000));
    const std::string key = freshKey("stall");
    stream = openStream(server->url("/hls/" + key + "/index.m3u8?stall=1"), *capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, 0));
    EXPECT_TRUE(waitFor([&] { return capture->ended(); }));
    const SegmentLog log = segmentLog(port(), key);
    EXPECT_EQ(log.segments, (std::vector<long>{102, 103, 104, 105}));
    EXPECT_EQ(capture->bytes(), log.bytes);
}

TEST_F(HlsStream, APlaylistThatJumpsAheadIsFollowedFromWhereItIsNow)
{
    const std::string key = freshKey("jump");
    stream = openStream(server->url("/hls/" + key + "/index.m3u8?jump=2:8"), *capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, 0));
    // Played on past the jump: segments after it came.
    EXPECT_TRUE(waitFor([&] {
        const std::vector<long> served = segmentLog(port(), key).segments;
        return !served.empty() && served.back() >= 115;
    }));
    BASS_StreamFree(stream);
    stream = 0;
    const SegmentLog log = segmentLog(port(), key);
    std::size_t gaps = 0;
    for (std::size_t i = 1; i < log.segments.size(); ++i) {
        EXPECT_GT(log.segments[i], log.segments[i - 1]);
        gaps += log.segments[i] != log.segments[i - 1] + 1;
    }
    EXPECT_EQ(gaps, 1u) << ::testing::PrintToString(log.segments);
}

TEST_F(HlsStream, ASlowPlaylistLeavesNoSegmentOut)
{
    const std::string key = freshKey("slow");
    stream = openStream(server->url("/hls/" + key + "/index.m3u8?slowreload=1.5"), *capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    playFor(5);
    const SegmentLog log = segmentLog(port(), key);
    EXPECT_GE(log.segments.size(), 6u);
    EXPECT_TRUE(consecutive(log.segments)) << ::testing::PrintToString(log.segments);
    expectBytesOf(log);
    expectTone(660);
}

// ffmpeg writing a live station into a folder the server serves: packed
// ADTS segments, MPEG-TS segments, MPEG-TS encrypted with AES-128, and
// fragmented MP4 after its init section.
class HlsFfmpegStation : public HlsStationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HlsFfmpegStation, PlaysItsTone)
{
    FaultServer live(hlsServerScript(), {"--ffmpeg-live", GetParam()});
    ASSERT_TRUE(live.running());
    // ffmpeg lists its first segment after about two seconds.
    EXPECT_TRUE(waitFor([&] {
        stream = openStream(live.url("/ffmpeg/index.m3u8"), *capture);
        return stream != 0;
    }, 60s)) << "error " << BASS_ErrorGetCode();
    ASSERT_NE(stream, 0u);
    playFor(4.5);
    expectTone(550);
}

INSTANTIATE_TEST_SUITE_P(Live, HlsFfmpegStation, ::testing::Values("segment", "hls", "hls-aes", "hls-fmp4"));

TEST_F(HlsStream, AesEncryptedSegmentsPlayDecryptedWithTheIvOfTheTagOrTheSequence)
{
    for (const char* iv : {"iv", "seq"}) {
        SCOPED_TRACE(iv);
        freshEngine();
        const std::string key = freshKey("aes");
        stream = openStream(server->url("/hls/" + key + "/index.m3u8?aes=" + std::string(iv)), *capture);
        ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
        playFor(3);
        expectTone(660);
        const SegmentLog log = segmentLog(port(), key);
        EXPECT_TRUE(consecutive(log.segments));
        expectBytesOf(log); // the download callback sees the plain audio
    }
}

TEST_F(HlsStream, BadPlaylistsAndSegmentsFailTheOpenWithBoundedMemory)
{
    struct Case {
        const char* what;
        std::string path;
        int error;
    };
    const std::string media = "/hls/" + freshKey("bad");
    const Case cases[] = {
        {"a playlist of a million lines", "/huge.m3u8", BASS_ERROR_FORMAT},
        {"a master playlist naming itself", "/selfmaster.m3u8", BASS_ERROR_FORMAT},
        {"segments that are the playlist itself", media + "a/index.m3u8?selfsegment=1", BASS_ERROR_FORMAT},
        {"segments at file addresses", media + "b/index.m3u8?segscheme=file", BASS_ERROR_ILLPARAM},
        {"segments redirecting to a file", media + "c/index.m3u8?segscheme=redirect", BASS_ERROR_ILLPARAM},
        {"a 1 GB segment of known length", media + "d/index.m3u8?bigsegment=length", BASS_ERROR_FORMAT},
        {"a 1 GB segment without a length", media + "e/index.m3u8?bigsegment=chunked", BASS_ERROR_FORMAT},
        {"sample encryption", media + "f/index.m3u8?method=SAMPLE-AES", BASS_ERROR_FORMAT},
        {"another encryption", media + "g/index.m3u8?method=AES-256", BASS_ERROR_FORMAT},
        {"a key of 15 bytes", media + "h/index.m3u8?aes=seq&keylength=15", BASS_ERROR_FORMAT},
        {"a key redirecting 50 times", media + "i/index.m3u8?aes=seq&keyredirects=50", BASS_ERROR_FILEOPEN},
    };
    const long peakBefore = residentKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamCapture refused;
        EXPECT_EQ(openStream(server->url(c.path), refused), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), c.error);
    }
    // The segment cap is 16 MiB; a gigabyte held would show many times over.
    EXPECT_LT(residentKilobytes() - peakBefore, 200 * 1024);
}

} // namespace
