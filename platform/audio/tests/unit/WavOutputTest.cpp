#include "WavOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
         | std::uint32_t(b[at + 3]) << 24;
}
std::vector<std::uint8_t> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

TEST(WavOutput, WritesAValidFileWhoseHeaderIsFixedUpOnClose)
{
    auto path = std::filesystem::temp_directory_path() / ("tla-wav-" + std::to_string(::getpid()) + ".wav");
    tla::WavOutput output(path.string());
    ASSERT_TRUE(output.open(tla::AudioFormat{}));
    std::vector<std::int16_t> frames(2 * 441, 1234); // 10 ms
    ASSERT_TRUE(output.write(frames.data(), 441));
    // Readable while it grows: the open header claims an open length.
    auto growing = readAll(path);
    ASSERT_EQ(growing.size(), 44u + 441 * 4);
    EXPECT_EQ(le32(growing, 40), 0xFFFFFFFFu - 44);
    output.close();
    auto bytes = readAll(path);
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 441 * 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), 36u + 441 * 4);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 24), 44100u);
    EXPECT_EQ(le32(bytes, 28), 44100u * 4);
    EXPECT_EQ(le32(bytes, 40), 441u * 4);
    EXPECT_EQ(bytes[44], 1234 & 0xFF);
}

TEST(WavOutput, AnUnwritablePathFailsToOpen)
{
    tla::WavOutput output("/nonexistent-dir/x.wav");
    EXPECT_FALSE(output.open(tla::AudioFormat{}));
    EXPECT_FALSE(output.write(nullptr, 0));
}
