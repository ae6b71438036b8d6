// The playlists of live streams: their kinds, segments, keys, variants and
// the rules of following a live one.
#include "HlsLiveSchedule.h"
#include "HlsPlaylist.h"
#include "HlsVariantChoice.h"
#include "UrlReference.h"

#include <gtest/gtest.h>

using namespace tla;
using namespace std::chrono_literals;

TEST(UrlReference, ResolvesAgainstThePlaylistAddress)
{
    const std::string base = "http://a.test:8000/live/radio/index.m3u8?token=1";
    struct Case {
        const char* reference;
        const char* expected;
    } cases[] = {
        {"seg1.aac", "http://a.test:8000/live/radio/seg1.aac"},
        {"sub/seg1.aac?x=2", "http://a.test:8000/live/radio/sub/seg1.aac?x=2"},
        {"../other/seg.ts", "http://a.test:8000/live/other/seg.ts"},
        {"../../../../up.ts", "http://a.test:8000/up.ts"},
        {"./seg.ts", "http://a.test:8000/live/radio/seg.ts"},
        {"/root.ts", "http://a.test:8000/root.ts"},
        {"//cdn.test/x.ts", "http://cdn.test/x.ts"},
        {"?token=2", "http://a.test:8000/live/radio/index.m3u8?token=2"},
        {"https://b.test/y.ts", "https://b.test/y.ts"},
        {"file:///etc/passwd", "file:///etc/passwd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveReference(base, c.reference), c.expected) << c.reference;
    EXPECT_EQ(resolveReference("http://a.test", "seg.ts"), "http://a.test/seg.ts");
    EXPECT_TRUE(isWebAddress("HTTPS://a.test/"));
    EXPECT_FALSE(isWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(isWebAddress("ftp://a.test/x"));
}

TEST(HlsPlaylist, TellsItsKindByContentTypeAndBody)
{
    for (const char* type : {"application/vnd.apple.mpegurl", "application/x-mpegURL; charset=utf-8", "audio/mpegurl",
                             "audio/x-mpegurl"})
        EXPECT_TRUE(isHlsContentType(type)) << type;
    for (const char* type : {"audio/mpeg", "text/plain", "", "application/vnd.apple.mpegurl.x"})
        EXPECT_FALSE(isHlsContentType(type)) << type;

    struct Case {
        const char* text;
        HlsPlaylistKind kind;
    } cases[] = {
        {"#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\na.aac\n", HlsPlaylistKind::Media},
        {"\xEF\xBB\xBF#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1\r\nv.m3u8\r\n", HlsPlaylistKind::Master},
        {"\n#EXTM3U\n#EXT-X-TARGETDURATION:2\n", HlsPlaylistKind::Media},
        {"#EXTM3U\n#EXTINF:-1,Station\nhttp://a.test/stream.mp3\n", HlsPlaylistKind::None}, // a plain M3U
        {"#EXT-X-TARGETDURATION:2\n", HlsPlaylistKind::None},
        {"ID3\x04...", HlsPlaylistKind::None},
        {"", HlsPlaylistKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hlsPlaylistKind(c.text), c.kind) << c.text;
}

TEST(HlsPlaylist, MediaPlaylistGivesSegmentsWithSequenceTitleKeyAndMap)
{
    const std::string text = "#EXTM3U\r\n"
                             "#EXT-X-VERSION:3\r\n"
                             "#EXT-X-TARGETDURATION:6\r\n"
                             "#EXT-X-MEDIA-SEQUENCE:1041\r\n"
                             "#EXTINF:5.97,Artist One - Song One\r\n"
                             "s1041.aac\r\n"
                             "#EXT-X-KEY:METHOD=AES-128,URI=\"keys/k1.bin\",IV=0x000102030405060708090A0B0C0D0E0F\r\n"
                             "#EXT-X-MAP:URI=\"init.mp4\"\r\n"
                             "#EXTINF:6.0,\r\n"
                             "s1042.aac\r\n"
                             "#EXT-X-KEY:METHOD=AES-128,URI=\"k2.bin\"\r\n"
                             "#EXTINF:6\r\n"
                             "http://cdn.test/s1043.aac\r\n"
                             "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k3.bin\",IV=0x1\r\n"
                             "#EXTINF:6,x\r\n"
                             "s1044.aac\r\n"
                             "#EXT-X-KEY:METHOD=NONE\r\n"
                             "#EXTINF:6,y\r\n"
                             "s1045.aac\r\n"
                             "#EXT-X-ENDLIST\r\n";
    const HlsMediaPlaylist playlist = parseMediaPlaylist(text, "http://a.test/live/index.m3u8");
    EXPECT_EQ(playlist.targetDuration, 6.0);
    EXPECT_EQ(playlist.mediaSequence, 1041u);
    EXPECT_TRUE(playlist.endList);
    ASSERT_EQ(playlist.segments.size(), 5u);
    const HlsSegment& first = playlist.segments[0];
    EXPECT_EQ(first.sequence, 1041u);
    EXPECT_EQ(first.uri, "http://a.test/live/s1041.aac");
    EXPECT_DOUBLE_EQ(first.duration, 5.97);
    EXPECT_EQ(first.title, "Artist One - Song One");
    EXPECT_EQ(first.key.method, HlsKeyMethod::None);
    EXPECT_TRUE(first.initUri.empty());

    const HlsSegment& second = playlist.segments[1];
    EXPECT_EQ(second.sequence, 1042u);
    EXPECT_EQ(second.title, "");
    EXPECT_EQ(second.key.method, HlsKeyMethod::Aes128);
    EXPECT_EQ(second.key.uri, "http://a.test/live/keys/k1.bin");
    EXPECT_TRUE(second.key.hasIv);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(second.key.iv[std::size_t(i)], i);
    EXPECT_EQ(second.initUri, "http://a.test/live/init.mp4");

    const HlsSegment& third = playlist.segments[2];
    EXPECT_EQ(third.uri, "http://cdn.test/s1043.aac");
    EXPECT_EQ(third.key.uri, "http://a.test/live/k2.bin");
    EXPECT_FALSE(third.key.hasIv); // the sequence number then
    EXPECT_EQ(playlist.segments[3].key.method, HlsKeyMethod::Unsupported);
    EXPECT_EQ(playlist.segments[3].key.methodName, "SAMPLE-AES");
    EXPECT_EQ(playlist.segments[3].key.iv[15], 1);
    EXPECT_EQ(playlist.segments[4].key.method, HlsKeyMethod::None);
}

TEST(HlsPlaylist, AMediaPlaylistWithoutSequenceStartsAtZeroAndALiveOneHasNoEnd)
{
    const HlsMediaPlaylist playlist =
        parseMediaPlaylist("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\na.aac\n#EXTINF:2,\nb.aac\n", "http://a.test/p.m3u8");
    EXPECT_FALSE(playlist.endList);
    ASSERT_EQ(playlist.segments.size(), 2u);
    EXPECT_EQ(playlist.segments[0].sequence, 0u);
    EXPECT_EQ(playlist.segments[1].sequence, 1u);
}

TEST(HlsPlaylist, MasterPlaylistGivesVariantsAndAudioRenditions)
{
    const std::string text =
        "#EXTM3U\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English\",DEFAULT=NO,URI=\"audio/en.m3u8\"\n"
        "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Main\",DEFAULT=YES,URI=\"audio/main.m3u8\"\n"
        "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"sub\",URI=\"subs.m3u8\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.5\"\n"
        "low/index.m3u8\n"
        "#EXT-X-STREAM-INF:PROGRAM-ID=1,CODECS=\"avc1.4d401f,mp4a.40.2\",BANDWIDTH=2000000,AUDIO=\"aud\"\n"
        "video.m3u8\n";
    const HlsMasterPlaylist playlist = parseMasterPlaylist(text, "http://a.test/x/master.m3u8");
    ASSERT_EQ(playlist.variants.size(), 2u);
    EXPECT_EQ(playlist.variants[0].uri, "http://a.test/x/low/index.m3u8");
    EXPECT_EQ(playlist.variants[0].bandwidth, 64000u);
    EXPECT_TRUE(isAudioOnly(playlist.variants[0]));
    EXPECT_EQ(playlist.variants[1].codecs, "avc1.4d401f,mp4a.40.2");
    EXPECT_EQ(playlist.variants[1].bandwidth, 2000000u);
    EXPECT_EQ(playlist.variants[1].audioGroup, "aud");
    EXPECT_FALSE(isAudioOnly(playlist.variants[1]));
    ASSERT_EQ(playlist.audio.size(), 2u);
    EXPECT_TRUE(playlist.audio[1].isDefault);
    EXPECT_EQ(playlist.audio[1].uri, "http://a.test/x/audio/main.m3u8");
}

namespace {
HlsMasterPlaylist variants(std::initializer_list<std::pair<std::uint64_t, const char*>> offered)
{
    HlsMasterPlaylist playlist;
    int n = 0;
    for (auto [bandwidth, codecs] : offered)
        playlist.variants.push_back({"v" + std::to_string(n++), bandwidth, codecs, {}});
    return playlist;
}
} // namespace

TEST(HlsVariantChoice, TheHighestWithinTheBandwidthTheLowestWhenNoneFitsAudioOnlyFirst)
{
    const HlsMasterPlaylist mixed = variants({{128000, "mp4a.40.2"}, {32000, "mp4a.40.5"}, {64000, "mp4a.40.29"}});
    const HlsMasterPlaylist withVideo =
        variants({{800000, "avc1.42e00a,mp4a.40.2"}, {96000, "mp4a.40.2"}, {48000, "mp4a.40.5"}});
    const HlsMasterPlaylist unknownCodecs = variants({{300000, ""}, {100000, ""}});
    struct Case {
        const char* what;
        const HlsMasterPlaylist& playlist;
        std::uint64_t maxBandwidth;
        const char* expected;
    } cases[] = {
        {"no limit: the highest", mixed, 0, "v0"},
        {"the highest within", mixed, 100000, "v2"},
        {"exactly at the limit", mixed, 64000, "v2"},
        {"none fits: the lowest", mixed, 16000, "v1"},
        {"video left out though it fits", withVideo, 0, "v1"},
        {"audio-only within", withVideo, 50000, "v2"},
        {"codecs unknown: by bandwidth", unknownCodecs, 200000, "v1"},
        {"codecs unknown, none fits", unknownCodecs, 1000, "v1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseVariant(c.playlist, c.maxBandwidth), c.expected) << c.what;
    EXPECT_EQ(chooseVariant(HlsMasterPlaylist{}, 0), "");
}

TEST(HlsVariantChoice, AVideoVariantPlaysThroughItsDefaultAudioRendition)
{
    HlsMasterPlaylist playlist = variants({{2000000, "avc1.4d401f,mp4a.40.2"}});
    playlist.variants[0].audioGroup = "aud";
    playlist.audio = {{"aud", "http://a.test/en.m3u8", false},
                      {"other", "http://a.test/other.m3u8", true},
                      {"aud", "http://a.test/main.m3u8", true},
                      {"aud", "", false}};
    EXPECT_EQ(chooseVariant(playlist, 0), "http://a.test/main.m3u8");
    playlist.audio = {{"aud", "", true}}; // the variant's stream carries the audio
    EXPECT_EQ(chooseVariant(playlist, 0), "v0");
}

namespace {
HlsMediaPlaylist live(std::uint64_t firstSequence, std::size_t count, double target = 2)
{
    HlsMediaPlaylist playlist;
    playlist.targetDuration = target;
    playlist.mediaSequence = firstSequence;
    for (std::size_t i = 0; i < count; ++i)
        playlist.segments.push_back({firstSequence + i, "s" + std::to_string(firstSequence + i), target, {}, {}, {}, false});
    return playlist;
}
} // namespace

TEST(HlsLiveSchedule, StartsThreeFromTheLiveEdgeReloadsByTheTargetAndFindsTheNextSegment)
{
    EXPECT_EQ(startIndex(live(10, 5)), 2u);
    EXPECT_EQ(startIndex(live(10, 2)), 0u);
    HlsMediaPlaylist finished = live(10, 5);
    finished.endList = true;
    EXPECT_EQ(startIndex(finished), 0u);

    EXPECT_EQ(reloadDelay(live(0, 5, 6), true), 6000ms);
    EXPECT_EQ(reloadDelay(live(0, 5, 6), false), 3000ms);
    EXPECT_EQ(reloadDelay(live(0, 5, 0), false), 250ms); // a target of 0 does not spin

    bool skipped = true;
    EXPECT_EQ(segmentIndex(live(10, 5), 12, skipped), std::optional<std::size_t>(2));
    EXPECT_FALSE(skipped);
    EXPECT_EQ(segmentIndex(live(10, 5), 7, skipped), std::optional<std::size_t>(0));
    EXPECT_TRUE(skipped); // the playlist moved past 7..9
    EXPECT_EQ(segmentIndex(live(10, 5), 15, skipped), std::nullopt);

    EXPECT_EQ(stallLimit(live(0, 5, 2), 5000ms), 6000ms);
    EXPECT_EQ(stallLimit(live(0, 5, 1), 5000ms), 5000ms);
}
