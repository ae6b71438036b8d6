#include "IcyMetadataFilter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using tla::IcyMetadataFilter;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Result {
    Bytes audio;
    std::vector<std::string> blocks;
};

// A stream of `intervals` audio runs of `metaint` bytes, each followed by a
// metadata block: the expected output is kept alongside.
struct IcyStream {
    Bytes wire;
    Result expected;
};

IcyStream makeStream(std::size_t metaint, const std::vector<std::string>& texts)
{
    IcyStream stream;
    std::uint8_t next = 0;
    for (const std::string& text : texts) {
        for (std::size_t i = 0; i < metaint; ++i) {
            stream.wire.push_back(next);
            stream.expected.audio.push_back(next);
            next = std::uint8_t(next * 7 + 13);
        }
        std::size_t length = (text.size() + 15) / 16;
        stream.wire.push_back(std::uint8_t(length));
        Bytes block(length * 16, 0);
        std::copy(text.begin(), text.end(), block.begin());
        stream.wire.insert(stream.wire.end(), block.begin(), block.end());
        if (length > 0)
            stream.expected.blocks.push_back(text);
    }
    // A trailing partial audio run.
    for (std::size_t i = 0; i < metaint / 2; ++i) {
        stream.wire.push_back(std::uint8_t(i));
        stream.expected.audio.push_back(std::uint8_t(i));
    }
    return stream;
}

Result feedInPieces(std::size_t metaint, const Bytes& wire, const std::vector<std::size_t>& cuts)
{
    IcyMetadataFilter filter(metaint);
    Result result;
    auto audio = [&](std::span<const std::uint8_t> bytes) { result.audio.insert(result.audio.end(), bytes.begin(), bytes.end()); };
    auto meta = [&](const std::string& text) { result.blocks.push_back(text); };
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        filter.feed({wire.data() + from, cut - from}, audio, meta);
        from = cut;
    }
    filter.feed({wire.data() + from, wire.size() - from}, audio, meta);
    return result;
}

void expectSame(const Result& got, const Result& expected, const std::string& where)
{
    EXPECT_EQ(got.audio, expected.audio) << where;
    EXPECT_EQ(got.blocks, expected.blocks) << where;
}

struct Case {
    const char* name;
    std::size_t metaint;
    std::vector<std::string> texts;
};

const std::vector<Case> kCases = {
    {"titles", 24, {"StreamTitle='One';", "StreamTitle='Two - Three';"}},
    {"empty blocks mean no change", 16, {"", "StreamTitle='A';", "", ""}},
    {"metaint larger than any read", 5000, {"StreamTitle='Long interval';"}},
    {"metaint of one byte", 1, {"StreamTitle='x';", "", "StreamTitle='y';"}},
    {"length byte of 128 and more", 8, {std::string(130 * 16, 'a'), std::string(255 * 16, 'b')}},
};

} // namespace

TEST(IcyMetadataFilter, EverySingleSplitGivesTheSameAudioAndBlocks)
{
    for (const Case& c : kCases) {
        IcyStream stream = makeStream(c.metaint, c.texts);
        for (std::size_t cut = 0; cut <= stream.wire.size(); ++cut)
            expectSame(feedInPieces(c.metaint, stream.wire, {cut}), stream.expected,
                       std::string(c.name) + " cut at " + std::to_string(cut));
    }
}

TEST(IcyMetadataFilter, ByteByByteAndRandomSplitsGiveTheSameAudioAndBlocks)
{
    std::mt19937 random(20240611);
    for (const Case& c : kCases) {
        IcyStream stream = makeStream(c.metaint, c.texts);
        std::vector<std::size_t> everyByte;
        for (std::size_t i = 1; i < stream.wire.size(); ++i)
            everyByte.push_back(i);
        expectSame(feedInPieces(c.metaint, stream.wire, everyByte), stream.expected, std::string(c.name) + " bytewise");
        for (int round = 0; round < 50; ++round) {
            std::vector<std::size_t> cuts;
            for (std::size_t at = 0;;) {
                at += std::uniform_int_distribution<std::size_t>(1, 40)(random);
                if (at >= stream.wire.size())
                    break;
                cuts.push_back(at);
            }
            expectSame(feedInPieces(c.metaint, stream.wire, cuts), stream.expected,
                       std::string(c.name) + " random round " + std::to_string(round));
        }
    }
}

TEST(IcyMetadataFilter, EveryTwoWaySplitOfABlockOverReads)
{
    const Case& c = kCases[0];
    IcyStream stream = makeStream(c.metaint, c.texts);
    for (std::size_t first = 0; first <= stream.wire.size(); ++first)
        for (std::size_t second = first; second <= stream.wire.size(); ++second)
            expectSame(feedInPieces(c.metaint, stream.wire, {first, second}), stream.expected,
                       "cuts " + std::to_string(first) + "," + std::to_string(second));
}

TEST(IcyMetadataFilter, WithoutMetaintEveryByteIsAudio)
{
    Bytes wire = {1, 0, 2, 255, 3};
    Result got = feedInPieces(0, wire, {2});
    EXPECT_EQ(got.audio, wire);
    EXPECT_TRUE(got.blocks.empty());
}

TEST(IcyMetadataFilter, BlockTextEndsAtItsFirstZero)
{
    EXPECT_EQ(tla::metadataText(std::string("StreamTitle='a';\0\0junk", 23)), "StreamTitle='a';");
    EXPECT_EQ(tla::metadataText(std::string(16, '\0')), "");
}
