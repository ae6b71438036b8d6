// Frame headers and the framer over made-up frames: headers of known
// streams, the payload random.
#include "MpegFramer.h"
#include "MpegHeader.h"

#include <gtest/gtest.h>

#include <random>

using namespace tla;

namespace {

constexpr std::uint32_t kMpeg1Layer3At44k128 = 0xFFFB9064; // padding off, joint stereo
constexpr std::uint32_t kMpeg2Layer3At22k64 = 0xFFF38064;
constexpr std::uint32_t kMpeg1Layer2At48k192 = 0xFFFDA404;

std::vector<std::uint8_t> frameOf(std::uint32_t header, std::mt19937& random)
{
    const MpegHeader parsed = *parseMpegHeader(header);
    std::vector<std::uint8_t> frame(parsed.frameBytes);
    for (std::uint8_t& byte : frame)
        byte = std::uint8_t(random() & 0x7F); // no sync bytes inside
    for (int i = 0; i < 4; ++i)
        frame[std::size_t(i)] = std::uint8_t(header >> (24 - 8 * i));
    return frame;
}

} // namespace

TEST(MpegHeader, ParsesVersionLayerRateChannelsAndLength)
{
    const struct {
        std::uint32_t header;
        int version, layer, bitRate, sampleRate, channels;
        std::size_t frameBytes;
    } cases[] = {
        {kMpeg1Layer3At44k128, 10, 3, 128000, 44100, 2, 417},
        {kMpeg1Layer3At44k128 | 0x200, 10, 3, 128000, 44100, 2, 418}, // padded
        {kMpeg2Layer3At22k64, 20, 3, 64000, 22050, 2, 208},
        {kMpeg1Layer2At48k192 | 0xC0, 10, 2, 192000, 48000, 1, 576},
        {0xFFE38064, 25, 3, 64000, 11025, 2, 417},                    // MPEG 2.5
        {0xFFFB0064, 10, 3, 0, 44100, 2, 0},                          // free format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const auto header = parseMpegHeader(c.header);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->version, c.version);
        EXPECT_EQ(header->layer, c.layer);
        EXPECT_EQ(header->bitRate, c.bitRate);
        EXPECT_EQ(header->sampleRate, c.sampleRate);
        EXPECT_EQ(header->channels, c.channels);
        EXPECT_EQ(header->frameBytes, c.frameBytes);
    }
    for (std::uint32_t bad : {0xFFFBF064u, 0xFFFB9C64u, 0xFFF99064u, 0xFFEB9064u, 0xFFFB9066u, 0x7FFB9064u})
        EXPECT_FALSE(parseMpegHeader(bad)) << std::hex << bad;
}

TEST(MpegFramer, PassesEveryFrameDropsTheJunkAndFollowsAChangeOfRate)
{
    std::mt19937 random(5);
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::uint32_t header : {kMpeg1Layer3At44k128, kMpeg2Layer3At22k64, kMpeg1Layer2At48k192})
        for (int i = 0; i < 8; ++i)
            frames.push_back(frameOf(header, random));
    std::vector<std::uint8_t> stream = {0x12, 0xFF, 0xFB, 0x00}; // joined mid-frame
    std::size_t junk = stream.size();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        stream.insert(stream.end(), frames[i].begin(), frames[i].end());
        if (i == 3) { // junk that holds headers of the stream and of another
            const std::uint8_t bytes[] = {7, 0xFF, 0xFB, 0x90, 0x64, 1, 2, 3, 0xFF, 0xF3, 0x80, 0x64, 9};
            stream.insert(stream.end(), std::begin(bytes), std::end(bytes));
            junk += sizeof bytes;
        }
    }
    MpegFramer framer(*parseMpegHeader(kMpeg1Layer3At44k128));
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t at = 0; at < stream.size(); at += 100) { // in pieces
        framer.push({stream.data() + at, std::min<std::size_t>(100, stream.size() - at)});
        for (auto frame = framer.next(false); !frame.empty(); frame = framer.next(false))
            out.emplace_back(frame.begin(), frame.end());
    }
    for (auto frame = framer.next(true); !frame.empty(); frame = framer.next(true))
        out.emplace_back(frame.begin(), frame.end());
    ASSERT_EQ(out.size(), frames.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_TRUE(out[i] == frames[i]) << "frame " << i << ": " << out[i].size() << " bytes for " << frames[i].size();
    EXPECT_EQ(framer.droppedBytes(), junk);
}
