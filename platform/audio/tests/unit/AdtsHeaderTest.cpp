// ADTS headers read and written, and the AudioSpecificConfig they are
// written from.
#include "AdtsHeader.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tla;

TEST(AudioSpecificConfig, GivesWhatAnAdtsHeaderCarriesOrNothing)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> config;
        std::optional<AacConfig> expected;
    };
    const Case cases[] = {
        {"AAC LC, 44.1 kHz, stereo", {0x12, 0x10}, AacConfig{2, 4, 2}},
        {"AAC LC, 48 kHz, mono", {0x11, 0x88}, AacConfig{2, 3, 1}},
        // object type 5 (SBR) at 24 kHz core, output 48 kHz, core type 2
        {"HE-AAC signalled in the config", {0x2B, 0x11, 0x88, 0x00}, AacConfig{2, 6, 2}},
        // index 15 and the rate written out: 44100
        {"explicit rate of the table", {0x17, 0x80, 0x56, 0x22, 0x10}, AacConfig{2, 4, 2}},
        {"explicit rate outside the table", {0x17, 0x80, 0x56, 0x21, 0x90}, std::nullopt},
        {"channels from a program config element", {0x12, 0x00}, std::nullopt},
        {"an object type ADTS cannot name (escaped, 42)", {0xF9, 0x48, 0x40}, std::nullopt},
        {"cut short", {0x12}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<AacConfig> got = parseAudioSpecificConfig(c.config);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->objectType, c.expected->objectType);
            EXPECT_EQ(got->rateIndex, c.expected->rateIndex);
            EXPECT_EQ(got->channelConfig, c.expected->channelConfig);
        }
    }
}

TEST(AdtsHeader, AWrittenHeaderReadsBackAsTheFrameItHeads)
{
    for (std::size_t payload : {std::size_t(1), std::size_t(371), kMaxAdtsFrameBytes - kAdtsHeaderBytes}) {
        SCOPED_TRACE(payload);
        auto header = adtsHeaderFor(AacConfig{2, 3, 6}, payload);
        std::vector<std::uint8_t> frame(header.begin(), header.end());
        frame.resize(kAdtsHeaderBytes + payload);
        std::optional<AdtsHeader> read = parseAdtsHeader(frame, 0);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->frameBytes, frame.size());
        EXPECT_EQ(read->sampleRate, 48000);
        EXPECT_EQ(read->channels, 6);
        EXPECT_EQ(read->fixed, parseAdtsHeader(adtsHeaderFor(AacConfig{2, 3, 6}, 9), 0)->fixed);
    }
}
