// Live-stream segments made by ffmpeg at test time (and tags and packets
// written here) through the segment demuxer; what comes out is checked
// byte for byte where the input's frames are known, and by decoding it
// with ffmpeg otherwise.
#include "AdtsHeader.h"
#include "DecoderFactory.h"
#include "DecoderModule.h"
#include "MpegHeader.h"
#include "PluginRegistry.h"
#include "SegmentDemuxer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace fs = std::filesystem;
using namespace tla;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

Bytes syncsafe(std::uint32_t n)
{
    return {std::uint8_t(n >> 21 & 127), std::uint8_t(n >> 14 & 127), std::uint8_t(n >> 7 & 127), std::uint8_t(n & 127)};
}

Bytes bigEndian32(std::uint32_t n) { return {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)}; }

// An ID3v2.4 frame (version 3: plain size).
Bytes id3Frame(const std::string& id, const Bytes& body, int version = 4)
{
    return bytesOf(id) + (version == 4 ? syncsafe(std::uint32_t(body.size())) : bigEndian32(std::uint32_t(body.size())))
         + Bytes{0, 0} + body;
}

Bytes textFrame(const std::string& id, const std::string& utf8) { return id3Frame(id, Bytes{3} + bytesOf(utf8)); }

Bytes timestampFrame(std::uint64_t pts)
{
    Bytes body = bytesOf("com.apple.streaming.transportStreamTimestamp") + Bytes{0};
    for (int i = 7; i >= 0; --i)
        body.push_back(std::uint8_t(pts >> (8 * i)));
    return id3Frame("PRIV", body);
}

Bytes id3Tag(const Bytes& frames, int version = 4)
{
    return bytesOf("ID3") + Bytes{std::uint8_t(version), 0, 0} + syncsafe(std::uint32_t(frames.size())) + frames;
}

// The tag a packed-audio segment begins with.
Bytes segmentTag(const std::string& artist, const std::string& title, std::uint64_t pts = 900000)
{
    Bytes frames = timestampFrame(pts);
    if (!title.empty())
        frames = frames + textFrame("TIT2", title);
    if (!artist.empty())
        frames = frames + textFrame("TPE1", artist);
    return id3Tag(frames);
}

std::vector<Bytes> framesOf(const Bytes& stream)
{
    std::vector<Bytes> frames;
    std::size_t at = id3v2Length(stream);
    while (at < stream.size()) {
        std::size_t length = 0;
        if (auto adts = parseAdtsHeader(stream, at))
            length = adts->frameBytes;
        else if (auto mpeg = parseMpegHeader(stream, at))
            length = mpeg->frameBytes;
        if (length == 0 || at + length > stream.size())
            break;
        frames.emplace_back(stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + length));
        at += length;
    }
    return frames;
}

Bytes joined(const std::vector<Bytes>& frames, std::size_t from, std::size_t to)
{
    Bytes out;
    for (std::size_t i = from; i < to && i < frames.size(); ++i)
        out = out + frames[i];
    return out;
}

Bytes audioOf(const std::vector<SegmentPiece>& pieces)
{
    Bytes out;
    for (const SegmentPiece& piece : pieces)
        out = out + piece.audio;
    return out;
}

// The metadata pieces, each with the number of audio bytes before it.
std::vector<std::pair<std::string, std::size_t>> titlesOf(const std::vector<SegmentPiece>& pieces)
{
    std::vector<std::pair<std::string, std::size_t>> titles;
    std::size_t audio = 0;
    for (const SegmentPiece& piece : pieces) {
        if (!piece.metadata.empty())
            titles.emplace_back(piece.metadata, audio);
        audio += piece.audio.size();
    }
    return titles;
}

struct Decoded {
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
    std::string errors; // what the decoder complained of
};

class SegmentDemuxerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = fs::temp_directory_path() / ("tla-segments-" + std::to_string(::getpid()));
        fs::create_directories(s_folder);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    static std::string tone(double seconds = 3)
    {
        return "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds)
             + ":sample_rate=44100 -ac 2 ";
    }

    // Three seconds of tone as ADTS ("aac") or MPEG frames ("mp3"), made once.
    static Bytes elementary(const std::string& codec)
    {
        fs::path file = s_folder / ("tone." + codec);
        if (!fs::exists(file)) {
            std::string arguments = codec == "aac" ? "-c:a aac -b:a 96k -f adts"
                                                   : "-c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0 -f mp3";
            if (!run(tone() + arguments + " '" + file.string() + "'"))
                return {};
        }
        return readFile(file);
    }

    // Decodes an elementary stream with ffmpeg.
    static Decoded decode(const Bytes& audio, const std::string& name)
    {
        fs::path in = s_folder / name;
        fs::path raw = s_folder / (name + ".raw");
        fs::path errors = s_folder / (name + ".err");
        fs::path probe = s_folder / (name + ".probe");
        writeFile(in, audio);
        Decoded decoded;
        std::string quoted = " '" + in.string() + "'";
        run("ffmpeg -nostdin -v error -y -i" + quoted + " -f s16le '" + raw.string() + "' 2> '" + errors.string() + "'");
        run("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of default=nw=1" + quoted + " > '"
            + probe.string() + "'");
        std::ifstream lines(probe);
        for (std::string line; std::getline(lines, line);) {
            std::string value = line.substr(line.find('=') + 1);
            if (line.starts_with("codec_name="))
                decoded.codec = value;
            else if (line.starts_with("sample_rate="))
                decoded.sampleRate = std::atoi(value.c_str());
            else if (line.starts_with("channels="))
                decoded.channels = std::atoi(value.c_str());
        }
        Bytes error = readFile(errors);
        decoded.errors.assign(error.begin(), error.end());
        if (decoded.sampleRate > 0 && decoded.channels > 0 && fs::exists(raw))
            decoded.seconds = double(fs::file_size(raw)) / 2 / decoded.channels / decoded.sampleRate;
        return decoded;
    }

    static inline fs::path s_folder;
};

const char* const kCodecs[] = {"aac", "mp3"};

} // namespace

TEST_F(SegmentDemuxerTest, PackedSegmentsGiveTheirFramesWithoutTagsAndEachNewTitleBeforeItsAudio)
{
    for (const char* codec : kCodecs) {
        SCOPED_TRACE(codec);
        const Bytes stream = elementary(codec);
        ASSERT_FALSE(stream.empty()) << "ffmpeg cannot make " << codec;
        const std::vector<Bytes> frames = framesOf(stream);
        ASSERT_GT(frames.size(), 100u);
        const std::size_t quarter = frames.size() / 4;
        struct Segment {
            std::string artist, title;
        };
        // the same title again, a title without artist, a tag without title
        const Segment segments[] = {{"Band", "One"}, {"Band", "One"}, {"", "Two"}, {"", ""}};
        auto demuxer = makeSegmentDemuxer();
        std::vector<SegmentPiece> out;
        for (std::size_t i = 0; i < 4; ++i) {
            Bytes segment = segmentTag(segments[i].artist, segments[i].title, 900000 + i * 90000)
                          + joined(frames, i * quarter, i == 3 ? frames.size() : (i + 1) * quarter);
            ASSERT_TRUE(demuxer->demux(segment, out)) << i;
        }
        EXPECT_EQ(audioOf(out), joined(frames, 0, frames.size()));
        const std::size_t secondHalf = joined(frames, 0, 2 * quarter).size();
        EXPECT_EQ(titlesOf(out), (std::vector<std::pair<std::string, std::size_t>>{
                                     {"StreamTitle='Band - One';", 0}, {"StreamTitle='Two';", secondHalf}}));
        Decoded decoded = decode(audioOf(out), std::string("packed.") + codec);
        EXPECT_EQ(decoded.codec, codec);
        EXPECT_EQ(decoded.sampleRate, 44100);
        EXPECT_EQ(decoded.channels, 2);
        EXPECT_NEAR(decoded.seconds, 3.0, 0.1);
        EXPECT_EQ(decoded.errors, "");
    }
}

TEST_F(SegmentDemuxerTest, ATagBetweenFramesGivesItsTitleWhereItStandsAndTitlesInOtherEncodingsAreRead)
{
    const Bytes stream = elementary("aac");
    ASSERT_FALSE(stream.empty());
    const std::vector<Bytes> frames = framesOf(stream);
    // UTF-16 with byte order mark (version 3, plain frame sizes), ISO-8859-1, UTF-8
    const Bytes utf16 = Bytes{1, 0xFF, 0xFE, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0, 0, 0};
    const Bytes latin1 = Bytes{0, 'C', 'a', 'f', 0xE9};
    const std::pair<Bytes, const char*> cases[] = {
        {id3Tag(id3Frame("TIT2", utf16, 3), 3), "StreamTitle='Caf\xC3\xA9';"},
        {id3Tag(id3Frame("TIT2", latin1)), "StreamTitle='Caf\xC3\xA9';"},
        {id3Tag(textFrame("TPE1", "B\xC3\xA4nd") + textFrame("TIT2", "Song")), "StreamTitle='B\xC3\xA4nd - Song';"},
    };
    for (const auto& [tag, title] : cases) {
        SCOPED_TRACE(title);
        auto demuxer = makeSegmentDemuxer();
        std::vector<SegmentPiece> out;
        ASSERT_TRUE(demuxer->demux(segmentTag("", "First") + joined(frames, 0, 10) + tag + joined(frames, 10, 20), out));
        EXPECT_EQ(audioOf(out), joined(frames, 0, 20));
        EXPECT_EQ(titlesOf(out), (std::vector<std::pair<std::string, std::size_t>>{
                                     {"StreamTitle='First';", 0}, {title, joined(frames, 0, 10).size()}}));
    }
}

TEST_F(SegmentDemuxerTest, BrokenTagsCostNoAudio)
{
    const Bytes stream = elementary("mp3");
    ASSERT_FALSE(stream.empty());
    const std::vector<Bytes> frames = framesOf(stream);
    const Bytes title = textFrame("TIT2", "Song");
    const struct {
        const char* name;
        Bytes tag;
        std::string title; // empty: none
    } cases[] = {
        {"size far past the segment", bytesOf("ID3") + Bytes{4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F} + title, ""},
        {"size not syncsafe", bytesOf("ID3") + Bytes{4, 0, 0, 0, 0, 0x80, 0x20} + title, ""},
        {"frame longer than the tag", id3Tag(bytesOf("TIT2") + syncsafe(5000) + Bytes{0, 0, 3, 'x'}), ""},
        {"frame size zero, then a title", id3Tag(id3Frame("TALB", {}) + title), "StreamTitle='Song';"},
        {"frame size written plain", id3Tag(bytesOf("TIT2") + bigEndian32(0x80) + Bytes{0, 0, 3} + Bytes(127, 'a')),
         "StreamTitle='" + std::string(127, 'a') + "';"},
        {"tag of no frames", id3Tag({}), ""},
        {"unknown version", bytesOf("ID3") + Bytes{9, 0, 0} + syncsafe(std::uint32_t(title.size())) + title, ""},
        {"extended header longer than the tag", bytesOf("ID3") + Bytes{4, 0, 0x40} + syncsafe(8) + syncsafe(9999)
                                                    + Bytes{0, 0, 0, 0},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto demuxer = makeSegmentDemuxer();
        std::vector<SegmentPiece> out;
        ASSERT_TRUE(demuxer->demux(c.tag + joined(frames, 0, 20), out));
        EXPECT_EQ(audioOf(out), joined(frames, 0, 20));
        auto titles = titlesOf(out);
        if (c.title.empty())
            EXPECT_TRUE(titles.empty()) << titles.front().first;
        else
            EXPECT_EQ(titles, (std::vector<std::pair<std::string, std::size_t>>{{c.title, 0}}));
    }
}

TEST_F(SegmentDemuxerTest, AFrameCutAtTheEndOfASegmentIsHandedOnWholeOrNotAtAll)
{
    for (const char* codec : kCodecs) {
        SCOPED_TRACE(codec);
        const std::vector<Bytes> frames = framesOf(elementary(codec));
        ASSERT_GT(frames.size(), 40u);
        const Bytes cut = joined(frames, 0, 10) + Bytes(frames[10].begin(), frames[10].begin() + 50);
        const Bytes rest = Bytes(frames[10].begin() + 50, frames[10].end()) + joined(frames, 11, 20);

        auto demuxer = makeSegmentDemuxer();
        std::vector<SegmentPiece> first;
        std::vector<SegmentPiece> second;
        ASSERT_TRUE(demuxer->demux(cut, first));
        EXPECT_EQ(audioOf(first), joined(frames, 0, 10));
        ASSERT_TRUE(demuxer->demux(rest, second));
        EXPECT_EQ(audioOf(second), joined(frames, 10, 20));

        // The next segment begins anew (after a gap): the cut frame is dropped.
        auto again = makeSegmentDemuxer();
        std::vector<SegmentPiece> out;
        ASSERT_TRUE(again->demux(cut, out));
        ASSERT_TRUE(again->demux(segmentTag("", "") + joined(frames, 30, 40), out));
        EXPECT_EQ(audioOf(out), joined(frames, 0, 10) + joined(frames, 30, 40));
    }
}

TEST_F(SegmentDemuxerTest, BytesThatAreNoAudioFailAndLeaveNoTrace)
{
    const std::vector<Bytes> frames = framesOf(elementary("aac"));
    ASSERT_GT(frames.size(), 40u);
    std::mt19937 random(7);
    Bytes noise(50000);
    for (std::uint8_t& byte : noise)
        byte = std::uint8_t(random());
    const std::pair<const char*, Bytes> cases[] = {
        {"nothing", {}},
        {"a page", bytesOf("<html><body>404 Not Found</body></html>")},
        {"noise", noise},
        {"a tag with a title and nothing else", segmentTag("Band", "Other")},
        {"a tag with a title, then noise", segmentTag("Band", "Other") + noise},
        {"a single frame header", Bytes(frames[0].begin(), frames[0].begin() + 7)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        auto demuxer = makeSegmentDemuxer();
        std::vector<SegmentPiece> out;
        ASSERT_TRUE(demuxer->demux(segmentTag("Band", "One") + joined(frames, 0, 10), out));
        const std::size_t before = out.size();
        EXPECT_FALSE(demuxer->demux(bytes, out));
        EXPECT_EQ(out.size(), before);
        // What failed changed nothing: the same title again is no change.
        ASSERT_TRUE(demuxer->demux(segmentTag("Band", "One") + joined(frames, 10, 20), out));
        EXPECT_EQ(audioOf(out), joined(frames, 0, 20));
        EXPECT_EQ(titlesOf(out).size(), 1u);
    }
}

namespace {

// A small MPEG-TS writer: one program, PAT and PMT first, PES packets with a PTS.
class TsWriter {
public:
    static constexpr int kPmtPid = 0x1000;

    struct Stream {
        int pid;
        int type;
        Bytes descriptors;
    };

    explicit TsWriter(std::vector<Stream> streams) : m_streams(std::move(streams)) {}

    void tables()
    {
        section(0, table(0, 1, Bytes{0, 1, std::uint8_t(0xE0 | kPmtPid >> 8), std::uint8_t(kPmtPid & 0xFF)}));
        Bytes body = {std::uint8_t(0xE0 | m_streams[0].pid >> 8), std::uint8_t(m_streams[0].pid & 0xFF), 0xF0, 0};
        for (const Stream& s : m_streams) {
            body = body + Bytes{std::uint8_t(s.type), std::uint8_t(0xE0 | s.pid >> 8), std::uint8_t(s.pid & 0xFF),
                                std::uint8_t(0xF0 | s.descriptors.size() >> 8), std::uint8_t(s.descriptors.size())}
                 + s.descriptors;
        }
        section(kPmtPid, table(2, 1, body));
    }

    void pes(int pid, int streamId, std::uint64_t pts, const Bytes& payload)
    {
        const std::size_t length = 8 + payload.size();
        Bytes packet = {0, 0, 1, std::uint8_t(streamId), std::uint8_t(length >> 8), std::uint8_t(length), 0x80, 0x80, 5,
                        std::uint8_t(0x21 | (pts >> 29 & 0x0E)), std::uint8_t(pts >> 22),
                        std::uint8_t(0x01 | (pts >> 14 & 0xFE)), std::uint8_t(pts >> 7),
                        std::uint8_t(0x01 | (pts << 1 & 0xFE))};
        split(pid, packet + payload);
    }

    const Bytes& bytes() const { return m_out; }

private:
    static std::uint32_t crc32(const Bytes& bytes)
    {
        std::uint32_t crc = 0xFFFFFFFF;
        for (std::uint8_t byte : bytes) {
            crc ^= std::uint32_t(byte) << 24;
            for (int i = 0; i < 8; ++i)
                crc = crc & 0x80000000 ? crc << 1 ^ 0x04C11DB7 : crc << 1;
        }
        return crc;
    }

    static Bytes table(int id, int number, const Bytes& body)
    {
        const std::size_t length = 5 + body.size() + 4;
        Bytes section = Bytes{std::uint8_t(id), std::uint8_t(0xB0 | length >> 8), std::uint8_t(length), 0,
                              std::uint8_t(number), 0xC1, 0, 0}
                      + body;
        return section + bigEndian32(crc32(section));
    }

    void section(int pid, const Bytes& section) { split(pid, Bytes{0} + section); }

    void split(int pid, const Bytes& payload)
    {
        for (std::size_t at = 0; at < payload.size();) {
            const std::size_t room = 184;
            const std::size_t count = std::min(room, payload.size() - at);
            const std::size_t stuffing = room - count;
            int& counter = m_counters[pid];
            Bytes packet = {0x47, std::uint8_t((at == 0 ? 0x40 : 0) | pid >> 8), std::uint8_t(pid & 0xFF),
                            std::uint8_t((stuffing ? 0x30 : 0x10) | (counter++ & 15))};
            if (stuffing) {
                packet.push_back(std::uint8_t(stuffing - 1));
                if (stuffing > 1) {
                    packet.push_back(0);
                    packet.insert(packet.end(), stuffing - 2, 0xFF);
                }
            }
            packet.insert(packet.end(), payload.begin() + std::ptrdiff_t(at), payload.begin() + std::ptrdiff_t(at + count));
            m_out = m_out + packet;
            at += count;
        }
    }

    std::vector<Stream> m_streams;
    std::map<int, int> m_counters;
    Bytes m_out;
};

// The stream of a timed ID3 data stream, as an HLS packager sets it out.
Bytes timedId3Descriptor()
{
    return Bytes{0x26, 13, 0xFF, 0xFF} + bytesOf("ID3 ") + Bytes{0xFF} + bytesOf("ID3 ") + Bytes{0, 0x0F};
}

// The segments (and the initialisation section) ffmpeg's HLS muxer makes of three seconds of tone.
struct Playlist {
    Bytes init;
    std::vector<Bytes> segments;
};

} // namespace

class ContainerSegmentTest : public SegmentDemuxerTest {
protected:
    // Seconds of the engine's own decoding (AAC with the plug-in loaded, as the program has it).
    static double engineSeconds(const Bytes& audio, const std::string& contentType)
    {
        int error = 0;
        std::uint32_t plugin = pluginRegistry().load(TLA_AAC_PLUGIN_PATH, error);
        MemorySource source(audio, 1500);
        std::unique_ptr<Decoder> decoder = openDecoder(source, contentType, AudioFormat{}, error);
        std::vector<std::int16_t> pcm;
        while (decoder && decoder->decodeMore(pcm)) {
        }
        decoder.reset();
        pluginRegistry().unload(plugin);
        return double(pcm.size()) / 2 / 44100;
    }

    static Playlist playlist(const std::string& name, const std::string& arguments)
    {
        fs::path folder = s_folder / name;
        fs::create_directories(folder);
        fs::path list = folder / "list.m3u8";
        if (!fs::exists(list)
            && !run(tone() + arguments + " -f hls -hls_time 1 -hls_list_size 0 -hls_segment_filename '"
                    + (folder / "s%d").string() + "' '" + list.string() + "'"))
            return {};
        Playlist playlist;
        std::ifstream lines(list);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("#EXT-X-MAP:URI=\""))
                playlist.init = readFile(folder / line.substr(16, line.find('"', 16) - 16));
            else if (!line.empty() && line[0] != '#')
                playlist.segments.push_back(readFile(folder / line));
        }
        return playlist;
    }

    static void SetUpTestSuite()
    {
        SegmentDemuxerTest::SetUpTestSuite();
        setDecoderModuleFolder(TLA_DECODER_MODULE_FOLDER);
    }
};

TEST_F(ContainerSegmentTest, TransportStreamAndMp4SegmentsGiveElementaryAudioThatDecodesWhole)
{
    const struct {
        const char* name;
        const char* arguments;
        const char* codec;
    } cases[] = {
        {"ts-aac", "-c:a aac -b:a 96k -hls_segment_type mpegts", "aac"},
        {"ts-mp3", "-c:a libmp3lame -b:a 128k -hls_segment_type mpegts", "mp3"},
        {"mp4-aac", "-c:a aac -b:a 96k -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4", "aac"},
        {"mp4-mp3", "-c:a libmp3lame -b:a 128k -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4", "mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Playlist list = playlist(c.name, c.arguments);
        ASSERT_GE(list.segments.size(), 3u) << "ffmpeg cannot make " << c.name;
        auto demuxer = makeSegmentDemuxer();
        if (!list.init.empty())
            demuxer->setInit(list.init);
        std::vector<SegmentPiece> out;
        for (const Bytes& segment : list.segments)
            ASSERT_TRUE(demuxer->demux(segment, out));
        const Bytes audio = audioOf(out);
        EXPECT_TRUE(titlesOf(out).empty());
        // Whole frames from the first byte to the last.
        std::size_t framed = 0;
        for (const Bytes& frame : framesOf(audio))
            framed += frame.size();
        EXPECT_EQ(framed, audio.size());
        Decoded decoded = decode(audio, std::string(c.name) + "." + c.codec);
        EXPECT_EQ(decoded.codec, c.codec);
        EXPECT_EQ(decoded.sampleRate, 44100);
        EXPECT_EQ(decoded.channels, 2);
        EXPECT_NEAR(decoded.seconds, 3.0, 0.1);
        EXPECT_EQ(decoded.errors, "");
        EXPECT_NEAR(engineSeconds(audio, c.codec == std::string("aac") ? "audio/aac" : "audio/mpeg"), 3.0, 0.15);
    }
}

TEST_F(ContainerSegmentTest, Mp4SegmentsFollowTheirInitialisationSection)
{
    const char* fmp4 = " -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4";
    const Playlist first = playlist("mp4-aac", std::string("-c:a aac -b:a 96k") + fmp4);
    const Playlist second = playlist("mp4-aac-48k", std::string("-ar 48000 -ac 1 -c:a aac -b:a 64k") + fmp4);
    ASSERT_GE(first.segments.size(), 3u);
    ASSERT_GE(second.segments.size(), 3u);
    ASSERT_FALSE(first.init.empty());
    auto demuxer = makeSegmentDemuxer();
    std::vector<SegmentPiece> out;
    EXPECT_FALSE(demuxer->demux(first.segments[1], out));
    EXPECT_TRUE(out.empty());
    demuxer->setInit(first.init);
    EXPECT_TRUE(demuxer->demux(first.segments[1], out));
    EXPECT_TRUE(demuxer->demux(first.segments[2], out));
    EXPECT_NEAR(decode(audioOf(out), "late.aac").seconds, 2.0, 0.1);

    // Another stream after a discontinuity, with its own section.
    demuxer->setInit(second.init);
    std::vector<SegmentPiece> after;
    EXPECT_TRUE(demuxer->demux(second.segments[0], after));
    const std::vector<Bytes> frames = framesOf(audioOf(after));
    ASSERT_FALSE(frames.empty());
    for (const Bytes& frame : frames) {
        std::optional<AdtsHeader> header = parseAdtsHeader(frame, 0);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->sampleRate, 48000);
        EXPECT_EQ(header->channels, 1);
    }
}

namespace {

// An event message box: version 0 (time from the segment's start) or 1 (on the media timeline).
Bytes eventMessage(int version, const std::string& scheme, std::uint32_t timescale, std::uint64_t time, const Bytes& data)
{
    const Bytes strings = bytesOf(scheme) + Bytes{0} + Bytes{0};
    const Bytes rest = bigEndian32(0) + bigEndian32(1) + data; // duration, id
    Bytes body = version == 0 ? strings + bigEndian32(timescale) + bigEndian32(std::uint32_t(time)) + rest
                              : bigEndian32(timescale) + bigEndian32(std::uint32_t(time >> 32))
                                    + bigEndian32(std::uint32_t(time)) + bigEndian32(0) + bigEndian32(1) + strings
                                    + data; // duration and id before the strings
    body = Bytes{std::uint8_t(version), 0, 0, 0} + body;
    return bigEndian32(std::uint32_t(8 + body.size())) + bytesOf("emsg") + body;
}

} // namespace

TEST_F(ContainerSegmentTest, EventMessagesOfMp4SegmentsGiveTheirTitlesAtTheirTime)
{
    const Playlist list = playlist("mp4-aac", "-c:a aac -b:a 96k -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4");
    ASSERT_GE(list.segments.size(), 3u);
    const char* id3 = "https://aomedia.org/emsg/ID3";
    auto tagOf = [](const char* title) { return id3Tag(textFrame("TIT2", title)); };
    const Bytes segments[3] = {
        eventMessage(0, id3, 1000, 0, tagOf("A")) + list.segments[0],
        // half a second in; another scheme's message is no title
        eventMessage(0, "urn:example:other", 1000, 0, tagOf("X"))
            + eventMessage(0, "https://developer.apple.com/streaming/emsg-id3", 1000, 500, tagOf("B"))
            + list.segments[1],
        // a time before the segment: at its start
        eventMessage(1, id3, 44100, 0, tagOf("C")) + list.segments[2],
    };
    auto demuxer = makeSegmentDemuxer();
    demuxer->setInit(list.init);
    std::vector<SegmentPiece> parts[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(demuxer->demux(segments[i], parts[i])) << i;
    const std::size_t first = audioOf(parts[0]).size();
    const std::size_t second = audioOf(parts[1]).size();
    // 22 frames of 1024 samples at 44.1 kHz begin before half a second
    const std::size_t halfSecond = joined(framesOf(audioOf(parts[1])), 0, 22).size();
    std::vector<SegmentPiece> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    EXPECT_EQ(titlesOf(all), (std::vector<std::pair<std::string, std::size_t>>{
                                 {"StreamTitle='A';", 0},
                                 {"StreamTitle='B';", first + halfSecond},
                                 {"StreamTitle='C';", first + second}}));
}

TEST_F(ContainerSegmentTest, TimedId3InATransportStreamGivesItsTitlesAtTheirTime)
{
    const std::vector<Bytes> frames = framesOf(elementary("aac"));
    ASSERT_GT(frames.size(), 120u);
    const int audioPid = 0x100;
    const int tagPid = 0x102;
    auto pts = [](std::size_t frame) { return 900000 + frame * 1024 * 90000 / 44100; };
    auto tagOf = [](const char* title) { return id3Tag(textFrame("TIT2", title)); };
    struct Tag {
        std::size_t frame;
        const char* title;
        bool afterItsAudio; // muxed after the audio of its time, as packagers may
    };
    // Two segments of 60 frames, PES packets of 5 frames.
    const std::vector<Tag> tags[2] = {{{0, "A", false}, {40, "B", true}}, {{60, "B", false}, {100, "A", true}}};
    auto demuxer = makeSegmentDemuxer();
    std::vector<SegmentPiece> out;
    for (std::size_t part = 0; part < 2; ++part) {
        TsWriter ts({{audioPid, 0x0F, {}}, {tagPid, 0x15, timedId3Descriptor()}});
        ts.tables();
        for (std::size_t frame = part * 60; frame < part * 60 + 60; frame += 5) {
            for (const Tag& tag : tags[part]) {
                if (tag.frame == frame && !tag.afterItsAudio)
                    ts.pes(tagPid, 0xBD, pts(frame), tagOf(tag.title));
            }
            ts.pes(audioPid, 0xC0, pts(frame), joined(frames, frame, frame + 5));
            for (const Tag& tag : tags[part]) {
                if (tag.frame == frame && tag.afterItsAudio)
                    ts.pes(tagPid, 0xBD, pts(frame), tagOf(tag.title));
            }
        }
        ASSERT_TRUE(demuxer->demux(ts.bytes(), out)) << part;
    }
    EXPECT_EQ(audioOf(out), joined(frames, 0, 120));
    EXPECT_EQ(titlesOf(out), (std::vector<std::pair<std::string, std::size_t>>{
                                 {"StreamTitle='A';", 0},
                                 {"StreamTitle='B';", joined(frames, 0, 40).size()},
                                 {"StreamTitle='A';", joined(frames, 0, 100).size()}}));
}

TEST_F(ContainerSegmentTest, APesPacketThatRunsOnIntoTheNextSegmentIsJoinedWhole)
{
    const std::vector<Bytes> frames = framesOf(elementary("aac"));
    ASSERT_GT(frames.size(), 60u);
    const int audioPid = 0x100;
    TsWriter ts({{audioPid, 0x0F, {}}});
    ts.tables();
    std::size_t cut = 0;
    for (std::size_t frame = 0; frame < 60; frame += 5) {
        if (frame == 30)
            cut = ts.bytes().size() + 3 * 188; // within the PES of frames 30 to 34
        ts.pes(audioPid, 0xC0, 900000 + frame * 1024 * 90000 / 44100, joined(frames, frame, frame + 5));
    }
    TsWriter tables({{audioPid, 0x0F, {}}});
    tables.tables();
    const Bytes first(ts.bytes().begin(), ts.bytes().begin() + std::ptrdiff_t(cut));
    const Bytes second = tables.bytes() + Bytes(ts.bytes().begin() + std::ptrdiff_t(cut), ts.bytes().end());

    auto demuxer = makeSegmentDemuxer();
    std::vector<SegmentPiece> out;
    ASSERT_TRUE(demuxer->demux(first, out));
    ASSERT_TRUE(demuxer->demux(second, out));
    EXPECT_EQ(audioOf(out), joined(frames, 0, 60));
}

TEST_F(ContainerSegmentTest, TransportStreamSegmentsWithoutTablesTakeThemFromTheirInitialisationSection)
{
    const std::vector<Bytes> frames = framesOf(elementary("aac"));
    ASSERT_GT(frames.size(), 40u);
    const int audioPid = 0x100;
    TsWriter tables({{audioPid, 0x0F, {}}});
    tables.tables();
    auto demuxer = makeSegmentDemuxer();
    demuxer->setInit(tables.bytes());
    std::vector<SegmentPiece> out;
    for (std::size_t part = 0; part < 2; ++part) {
        TsWriter ts({{audioPid, 0x0F, {}}});
        for (std::size_t frame = part * 20; frame < part * 20 + 20; frame += 5)
            ts.pes(audioPid, 0xC0, 900000 + frame * 1024 * 90000 / 44100, joined(frames, frame, frame + 5));
        ASSERT_TRUE(demuxer->demux(ts.bytes(), out)) << part;
    }
    EXPECT_EQ(audioOf(out), joined(frames, 0, 40));
}

TEST_F(ContainerSegmentTest, BrokenSegmentsFailOrGiveWholeFramesAndTheNextGoodOnePlays)
{
    const Playlist ts = playlist("ts-aac", "-c:a aac -b:a 96k -hls_segment_type mpegts");
    const Playlist mp4 = playlist("mp4-aac", "-c:a aac -b:a 96k -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4");
    ASSERT_GE(ts.segments.size(), 3u);
    ASSERT_GE(mp4.segments.size(), 3u);
    // Cut short, bytes overwritten, and (for MP4) the same done to the section.
    std::mt19937 random(11);
    for (const Playlist* list : {&ts, &mp4}) {
        const Bytes& good = list->segments[1];
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(round);
            Bytes segment = good;
            Bytes init = list->init;
            Bytes& broken = round % 3 == 2 && !init.empty() ? init : segment;
            if (round % 2 == 0)
                broken.resize(random() % broken.size());
            const int flips = 1 + int(random() % 40);
            for (int i = 0; i < flips && !broken.empty(); ++i)
                broken[random() % broken.size()] = std::uint8_t(random());
            auto demuxer = makeSegmentDemuxer();
            demuxer->setInit(init);
            std::vector<SegmentPiece> out;
            if (demuxer->demux(segment, out)) {
                const Bytes audio = audioOf(out);
                std::size_t framed = 0;
                for (const Bytes& frame : framesOf(audio))
                    framed += frame.size();
                EXPECT_EQ(framed, audio.size());
                EXPECT_LT(audio.size(), 2 * good.size());
            } else {
                EXPECT_TRUE(out.empty());
            }
            demuxer->setInit(list->init);
            out.clear();
            EXPECT_TRUE(demuxer->demux(list->segments[2], out));
        }
    }
    // Too short to hold anything, and a page where a segment should be.
    for (const Bytes& bad : {Bytes(ts.segments[0].begin(), ts.segments[0].begin() + 400), bytesOf("<html>"),
                             Bytes(mp4.segments[0].begin(), mp4.segments[0].begin() + 100)}) {
        auto demuxer = makeSegmentDemuxer();
        demuxer->setInit(mp4.init);
        std::vector<SegmentPiece> out;
        EXPECT_FALSE(demuxer->demux(bad, out));
        EXPECT_TRUE(out.empty());
    }
}
