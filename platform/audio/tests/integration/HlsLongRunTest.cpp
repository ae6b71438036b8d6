// Ten minutes of a live station: every segment once and in order, the tone
// to the end, and memory that does not grow with the time played. Outside
// the default run (ctest label "long").
#include "HlsFixture.h"

#include <gtest/gtest.h>

using namespace tlt;

namespace {

class HlsLongRun : public HlsStationTest {};

TEST_F(HlsLongRun, TenMinutesOfALiveStationPlayEverySegmentOnceWithoutGrowingMemory)
{
    constexpr double kSeconds = 600;
    const std::string key = freshKey("long");
    stream = openStream(server->url("/hls/" + key + "/index.m3u8?seg=2&titles=1"), *capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, 0));
    ASSERT_TRUE(waitFor([&] { return engine->wavBytes() >= 44 + 60 * kWavBytesPerSecond; }, 120s));
    const long afterAMinute = residentKilobytes("VmRSS:");
    playFor(kSeconds, std::chrono::milliseconds(long(kSeconds * 1000 * 2)));
    const long atTheEnd = residentKilobytes("VmRSS:");
    // The capture keeps every byte (about 7 MB over the ten minutes).
    const long captured = long(capture->byteCount() / 1024);
    EXPECT_LT(atTheEnd - afterAMinute - captured, 8 * 1024) << afterAMinute << " kB -> " << atTheEnd << " kB";

    const SegmentLog log = segmentLog(port(), key);
    EXPECT_GE(log.segments.size(), std::size_t(kSeconds / 2));
    EXPECT_TRUE(consecutive(log.segments));
    expectBytesOf(log);
    expectTone(660);
}

} // namespace
