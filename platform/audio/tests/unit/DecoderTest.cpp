// Decodes small files made by ffmpeg at test time through a memory reader.
#include "DecoderFactory.h"
#include "DecoderModule.h"
#include "FormatSniffer.h"
#include "PluginRegistry.h"
#include "tunelark_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace tla;

namespace {

class DecoderTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = fs::temp_directory_path() / ("tla-decoder-" + std::to_string(::getpid()));
        fs::create_directories(s_folder);
        setDecoderModuleFolder(TLA_DECODER_MODULE_FOLDER);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    // One second of a 440 Hz tone, or empty when ffmpeg is not there.
    static std::vector<std::uint8_t> encoded(const std::string& name, const std::string& codecArguments)
    {
        fs::path file = s_folder / name;
        if (!fs::exists(file)) {
            std::string command = "ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=1:sample_rate=44100 -ac 2 "
                                + codecArguments + " '" + file.string() + "'";
            if (std::system(command.c_str()) != 0)
                return {};
        }
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static inline fs::path s_folder;
};

struct Decoded {
    int error = 0;
    StreamFormat format;
    std::vector<std::int16_t> pcm;
};

Decoded decodeAll(std::vector<std::uint8_t> bytes, const std::string& contentType)
{
    MemorySource source(std::move(bytes), 1500);
    Decoded result;
    std::unique_ptr<Decoder> decoder = openDecoder(source, contentType, AudioFormat{}, result.error);
    if (!decoder)
        return result;
    result.format = decoder->format();
    while (decoder->decodeMore(result.pcm)) {
    }
    return result;
}

double rms(const std::vector<std::int16_t>& pcm)
{
    double sum = 0;
    for (std::int16_t sample : pcm)
        sum += double(sample) * sample;
    return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size()));
}

struct FormatCase {
    const char* file;
    const char* arguments;
    const char* contentType;
    std::uint32_t channelType;
};

} // namespace

TEST_F(DecoderTest, DecodesEachBuiltInFormatToAboutOneSecondOfTone)
{
    const FormatCase cases[] = {
        {"tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3", "audio/mpeg", BASS_CTYPE_STREAM_MP3},
        {"tone.mp2", "-c:a mp2 -b:a 192k -f mp2", "audio/mpeg", BASS_CTYPE_STREAM_MP2},
        {"tone.ogg", "-c:a libvorbis -f ogg", "application/ogg", BASS_CTYPE_STREAM_OGG},
        {"tone.opus", "-c:a libopus -f ogg", "audio/ogg", BASS_CTYPE_STREAM_OGG},
        {"tone.flac", "-c:a flac -f flac", "audio/flac", BASS_CTYPE_STREAM_FLAC},
        {"probed.mp3", "-c:a libmp3lame -f mp3", "application/octet-stream", BASS_CTYPE_STREAM_MP3},
    };
    for (const FormatCase& c : cases) {
        auto bytes = encoded(c.file, c.arguments);
        if (bytes.empty())
            GTEST_SKIP() << "ffmpeg cannot make " << c.file;
        Decoded got = decodeAll(bytes, c.contentType);
        ASSERT_EQ(got.error, 0) << c.file;
        EXPECT_EQ(got.format.channelType, c.channelType) << c.file;
        EXPECT_EQ(got.format.channels, 2) << c.file;
        double seconds = double(got.pcm.size()) / 2 / 44100;
        EXPECT_NEAR(seconds, 1.0, 0.15) << c.file;
        EXPECT_GT(rms(got.pcm), 1000) << c.file;
    }
}

TEST_F(DecoderTest, AContentTypeThatLiesFallsBackToProbingTheBytes)
{
    int error = 0;
    std::uint32_t plugin = pluginRegistry().load(TLA_AAC_PLUGIN_PATH, error);
    ASSERT_NE(plugin, 0u) << error;
    const FormatCase cases[] = {
        {"tone.aac", "-c:a aac -b:a 96k -f adts", "audio/mpeg", BASS_CTYPE_STREAM_AAC},
        {"tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3", "application/ogg", BASS_CTYPE_STREAM_MP3},
        {"tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3", "audio/aacp", BASS_CTYPE_STREAM_MP3},
        {"tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3", "audio/flac", BASS_CTYPE_STREAM_MP3},
        {"tone.ogg", "-c:a libvorbis -f ogg", "audio/mpeg", BASS_CTYPE_STREAM_OGG},
        {"tone.flac", "-c:a flac -f flac", "audio/aac", BASS_CTYPE_STREAM_FLAC},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.contentType);
        auto bytes = encoded(c.file, c.arguments);
        ASSERT_FALSE(bytes.empty());
        Decoded got = decodeAll(bytes, c.contentType);
        ASSERT_EQ(got.error, 0);
        EXPECT_EQ(got.format.channelType, c.channelType);
        EXPECT_NEAR(double(got.pcm.size()) / 2 / 44100, 1.0, 0.15);
        EXPECT_GT(rms(got.pcm), 1000);
    }
    EXPECT_TRUE(pluginRegistry().unload(plugin));
}

TEST_F(DecoderTest, AStreamJoinedInMidFrameStillDecodes)
{
    auto bytes = encoded("join.mp3", "-c:a libmp3lame -b:a 128k -f mp3");
    if (bytes.empty())
        GTEST_SKIP() << "no ffmpeg";
    bytes.erase(bytes.begin(), bytes.begin() + 1001);
    Decoded got = decodeAll(bytes, "audio/mpeg");
    ASSERT_EQ(got.error, 0);
    EXPECT_EQ(got.format.channelType, unsigned(BASS_CTYPE_STREAM_MP3));
    EXPECT_GT(got.pcm.size(), 2u * 44100 / 2);
}

TEST_F(DecoderTest, AacNeedsThePluginAndIsThenReportedAsAac)
{
    auto bytes = encoded("tone.aac", "-c:a aac -b:a 96k -f adts");
    if (bytes.empty())
        GTEST_SKIP() << "no ffmpeg";
    EXPECT_EQ(decodeAll(bytes, "audio/aacp").error, BASS_ERROR_FORMAT);
    int error = 0;
    std::uint32_t plugin = pluginRegistry().load(TLA_AAC_PLUGIN_PATH, error);
    ASSERT_NE(plugin, 0u) << error;
    Decoded got = decodeAll(bytes, "audio/aacp");
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.format.channelType, unsigned(BASS_CTYPE_STREAM_AAC));
    EXPECT_GT(rms(got.pcm), 1000);
    EXPECT_TRUE(pluginRegistry().unload(plugin));
    EXPECT_EQ(decodeAll(bytes, "audio/aacp").error, BASS_ERROR_FORMAT);
}

TEST_F(DecoderTest, BytesThatAreNoAudioFailAsUnsupportedFormat)
{
    std::vector<std::uint8_t> html(40000, 'x');
    std::string page = "<html><body>Not a stream</body></html>";
    std::copy(page.begin(), page.end(), html.begin());
    for (const char* type : {"text/html", "audio/mpeg", "application/ogg", "audio/flac", ""})
        EXPECT_EQ(decodeAll(html, type).error, BASS_ERROR_FORMAT) << type;
    EXPECT_EQ(decodeAll({}, "audio/mpeg").error, BASS_ERROR_FORMAT);
}

TEST(ContainerForContentType, NamesTheContainerOrLeavesItToTheBytes)
{
    const std::pair<const char*, Container> cases[] = {
        {"audio/mpeg", Container::Mpeg},      {"Audio/MPEG; charset=x", Container::Mpeg},
        {"audio/aacp", Container::Adts},      {"audio/aac", Container::Adts},
        {"application/ogg", Container::Ogg},  {"audio/ogg", Container::Ogg},
        {"audio/flac", Container::Flac},      {"text/html", Container::Unknown},
        {"", Container::Unknown},
    };
    for (auto [type, container] : cases)
        EXPECT_EQ(containerForContentType(type), container) << type;
}

TEST(ReplaySource, ReplaysWhatItKeptThenReadsOnAndRefusesARewindPastItsLimit)
{
    std::vector<std::uint8_t> bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i);
    MemorySource memory(bytes, 30);
    ReplaySource replay(memory, 64);
    std::uint8_t out[100];
    ASSERT_EQ(replay.read(out, 100), 30u);
    ASSERT_TRUE(replay.rewind());
    std::vector<std::uint8_t> again;
    for (std::size_t got; (got = replay.read(out, 100)) > 0;)
        again.insert(again.end(), out, out + got);
    EXPECT_EQ(again, bytes); // the 30 kept ones, then the rest from the source
    EXPECT_FALSE(replay.rewind()); // 100 read, 64 kept at most
}
