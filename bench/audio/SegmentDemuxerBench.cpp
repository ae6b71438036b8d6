// The segment demuxer's cost per segment of a live stream: six seconds of
// AAC at 96 kbit/s as packed audio (with its ID3 tag), MPEG-TS and
// fragmented MP4, made by ffmpeg when the bench starts. Reported per
// segment; "realtime" is how many seconds of audio one CPU second demuxes.
#include "DecoderModule.h"
#include "SegmentDemuxer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double kSegmentSeconds = 6;

Bytes readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const fs::path& folder()
{
    static const fs::path path = [] {
        fs::path made = fs::temp_directory_path() / ("tla-segment-bench-" + std::to_string(::getpid()));
        fs::create_directories(made);
        const std::string tone = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=6:sample_rate=44100"
                                 " -ac 2 -c:a aac -b:a 96k ";
        const std::string at = made.string() + "/";
        std::system((tone + "-f adts '" + at + "packed.aac'").c_str());
        std::system((tone + "-f hls -hls_time 6 -hls_segment_type mpegts -hls_segment_filename '" + at + "ts%d' '" + at
                     + "ts.m3u8'").c_str());
        std::system((tone + "-f hls -hls_time 6 -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 "
                            "-hls_segment_filename '" + at + "mp4%d' '" + at + "mp4.m3u8'").c_str());
        return made;
    }();
    return path;
}

// A tag as packed segments begin with: the time stamp and a title.
Bytes segmentTag()
{
    const std::string owner = "com.apple.streaming.transportStreamTimestamp";
    Bytes priv(owner.begin(), owner.end());
    priv.insert(priv.end(), {0, 0, 0, 0, 0, 0, 0x0D, 0xBB, 0xA0});
    Bytes frames = {'P', 'R', 'I', 'V', 0, 0, 0, std::uint8_t(priv.size()), 0, 0};
    frames.insert(frames.end(), priv.begin(), priv.end());
    const std::string title = "Band - Song";
    frames.insert(frames.end(), {'T', 'I', 'T', '2', 0, 0, 0, std::uint8_t(title.size() + 1), 0, 0, 3});
    frames.insert(frames.end(), title.begin(), title.end());
    Bytes tag = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, std::uint8_t(frames.size())};
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

void demuxSegments(benchmark::State& state, const Bytes& init, const Bytes& segment)
{
    if (segment.empty()) {
        state.SkipWithError("ffmpeg made no segment");
        return;
    }
    tla::setDecoderModuleFolder(TLA_DECODER_MODULE_FOLDER);
    auto demuxer = tla::makeSegmentDemuxer();
    demuxer->setInit(init);
    std::vector<tla::SegmentPiece> out;
    for (auto _ : state) {
        out.clear();
        if (!demuxer->demux(segment, out))
            state.SkipWithError("the segment did not demux");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * segment.size()));
    state.counters["realtime"] =
        benchmark::Counter(kSegmentSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PackedAacSegment(benchmark::State& state)
{
    Bytes segment = segmentTag();
    Bytes audio = readFile(folder() / "packed.aac");
    segment.insert(segment.end(), audio.begin(), audio.end());
    demuxSegments(state, {}, audio.empty() ? Bytes{} : segment);
}

void BM_TransportStreamAacSegment(benchmark::State& state) { demuxSegments(state, {}, readFile(folder() / "ts0")); }

void BM_Mp4AacSegment(benchmark::State& state)
{
    demuxSegments(state, readFile(folder() / "init.mp4"), readFile(folder() / "mp40"));
}

} // namespace

BENCHMARK(BM_PackedAacSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransportStreamAacSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mp4AacSegment)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(folder());
}
