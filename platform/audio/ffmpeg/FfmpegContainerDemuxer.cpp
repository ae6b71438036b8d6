#include "FfmpegContainerDemuxer.h"

#include "Mp4EventMessages.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

namespace tla {

namespace {

constexpr int kIoBufferBytes = 32768;
// A segment is at most a few MB; this bounds what one can make FFmpeg hold.
constexpr unsigned kMaxPackets = 200000;
constexpr int kMaxStreams = 32;

// The initialisation section and the segment, read as one file.
struct MemoryFile {
    std::span<const std::uint8_t> init;
    std::span<const std::uint8_t> segment;
    std::int64_t at = 0;

    std::int64_t size() const { return std::int64_t(init.size() + segment.size()); }

    static int read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto& file = *static_cast<MemoryFile*>(opaque);
        int done = 0;
        while (done < size && file.at < file.size()) {
            const bool inInit = file.at < std::int64_t(file.init.size());
            std::span<const std::uint8_t> part = inInit ? file.init : file.segment;
            std::size_t offset = std::size_t(inInit ? file.at : file.at - std::int64_t(file.init.size()));
            std::size_t count = std::min(part.size() - offset, std::size_t(size - done));
            std::memcpy(buffer + done, part.data() + offset, count);
            done += int(count);
            file.at += std::int64_t(count);
        }
        return done == 0 ? AVERROR_EOF : done;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto& file = *static_cast<MemoryFile*>(opaque);
        std::int64_t to = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return file.size();
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = file.at + offset;
            break;
        case SEEK_END:
            to = file.size() + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (to < 0 || to > file.size())
            return AVERROR(EINVAL);
        file.at = to;
        return to;
    }
};

// Demuxers that would open another file (a reference, a playlist entry) get none.
int refuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

struct IoFree {
    void operator()(AVIOContext* io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct InputClose {
    void operator()(AVFormatContext* container) const { avformat_close_input(&container); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

bool isAudioCodec(AVCodecID codec)
{
    return codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_MP2
        || codec == AV_CODEC_ID_MP1;
}

// The ID3 tag of a timed metadata packet. FFmpeg's TS demuxer passes over
// five bytes it takes for the header of a metadata access unit, which the
// tags of live streams do not have: there go "ID3" and the version (2.4, as
// these streams use).
std::vector<std::uint8_t> timedTag(std::span<const std::uint8_t> data)
{
    const bool cut = data.size() >= 5 && !(data.size() >= 3 && std::memcmp(data.data(), "ID3", 3) == 0)
                  && ((data[1] | data[2] | data[3] | data[4]) & 0x80) == 0;
    std::vector<std::uint8_t> tag;
    if (cut)
        tag = {'I', 'D', '3', 4, 0};
    tag.insert(tag.end(), data.begin(), data.end());
    return tag;
}

constexpr std::size_t kTsPacketBytes = 188;

// The payload of the stream's TS packets before its first PES start: the
// rest of a PES begun in the segment before, which the demuxer, starting
// afresh with this segment, would pass over.
std::vector<std::uint8_t> pesContinuation(std::span<const std::uint8_t> segment, int pid)
{
    std::vector<std::uint8_t> rest;
    for (std::size_t at = 0; at + kTsPacketBytes <= segment.size(); at += kTsPacketBytes) {
        const std::uint8_t* p = segment.data() + at;
        if (p[0] != 0x47)
            break;
        if ((p[1] & 0x1F) << 8 != (pid & 0x1F00) || p[2] != (pid & 0xFF))
            continue;
        if (p[1] & 0x40) // a PES starts
            break;
        const int control = p[3] >> 4 & 3;
        std::size_t payload = 4 + ((control & 2) ? 1 + std::size_t(p[4]) : 0);
        if ((control & 1) && payload < kTsPacketBytes)
            rest.insert(rest.end(), p + payload, p + kTsPacketBytes);
    }
    return rest;
}

void quietFfmpeg()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace

struct FfmpegContainerDemuxer::Entry {
    ContainerPiece piece;
    std::int64_t time = AV_NOPTS_VALUE; // in AV_TIME_BASE
};

AVStream* FfmpegContainerDemuxer::audioStream(AVFormatContext* container)
{
    AVStream* first = nullptr;
    for (unsigned i = 0; i < container->nb_streams; ++i) {
        AVStream* stream = container->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO || !isAudioCodec(stream->codecpar->codec_id))
            continue;
        if (stream->id == m_audioId)
            return stream;
        first = first ? first : stream;
    }
    return first;
}

bool FfmpegContainerDemuxer::take(const AVStream& stream, std::span<const std::uint8_t> packet,
                                  std::vector<std::uint8_t>& audio) const
{
    // AAC from MP4 comes raw, from MPEG-TS with its ADTS header.
    if (stream.codecpar->codec_id == AV_CODEC_ID_AAC && !parseAdtsHeader(packet, 0)) {
        if (!m_aacConfig || packet.empty() || packet.size() + kAdtsHeaderBytes > kMaxAdtsFrameBytes)
            return false;
        auto header = adtsHeaderFor(*m_aacConfig, packet.size());
        audio.insert(audio.end(), header.begin(), header.end());
    }
    audio.insert(audio.end(), packet.begin(), packet.end());
    return true;
}

bool FfmpegContainerDemuxer::readPackets(AVFormatContext* container, std::vector<Entry>& entries)
{
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!packet)
        return false;
    AVStream* audio = nullptr;
    for (unsigned count = 0; count < kMaxPackets && av_read_frame(container, packet.get()) >= 0; ++count) {
        std::unique_ptr<AVPacket, decltype(&av_packet_unref)> unref(packet.get(), &av_packet_unref);
        if (packet->stream_index < 0 || unsigned(packet->stream_index) >= container->nb_streams)
            continue;
        const AVStream* stream = container->streams[packet->stream_index];
        const bool isTag = stream->codecpar->codec_id == AV_CODEC_ID_TIMED_ID3;
        if (!audio && !isTag && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            audio = audioStream(container);
            if (audio) {
                // Read again each time: a new initialisation section may change it.
                m_audioId = audio->id;
                const AVCodecParameters& parameters = *audio->codecpar;
                m_aacConfig = parameters.codec_id == AV_CODEC_ID_AAC && parameters.extradata
                                ? parseAudioSpecificConfig({parameters.extradata, std::size_t(parameters.extradata_size)})
                                : std::nullopt;
            }
        }
        if (!isTag && stream != audio)
            continue;
        std::int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        Entry entry;
        entry.piece.tag = isTag;
        entry.time = stamp == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(stamp, stream->time_base, AV_TIME_BASE_Q);
        std::span<const std::uint8_t> data(packet->data, std::size_t(packet->size));
        if (isTag)
            entry.piece.bytes = timedTag(data);
        else if (!take(*stream, data, entry.piece.bytes))
            continue;
        entries.push_back(std::move(entry));
    }
    return audio != nullptr;
}

// Each tag goes before the first audio of its time or later; tags without
// a time stay where they came.
void FfmpegContainerDemuxer::placeInTime(std::vector<Entry>& entries, std::vector<ContainerPiece>& out)
{
    std::vector<Entry*> tags;
    std::int64_t lastAudio = AV_NOPTS_VALUE;
    for (Entry& entry : entries) {
        if (entry.piece.tag) {
            if (entry.time == AV_NOPTS_VALUE)
                entry.time = lastAudio == AV_NOPTS_VALUE ? lastAudio : lastAudio + 1;
            tags.push_back(&entry);
        } else {
            lastAudio = entry.time;
        }
    }
    std::stable_sort(tags.begin(), tags.end(), [](const Entry* a, const Entry* b) { return a->time < b->time; });
    std::size_t nextTag = 0;
    for (Entry& entry : entries) {
        if (entry.piece.tag)
            continue;
        while (nextTag < tags.size()
               && (entry.time == AV_NOPTS_VALUE || tags[nextTag]->time == AV_NOPTS_VALUE
                   || tags[nextTag]->time <= entry.time))
            out.push_back(std::move(tags[nextTag++]->piece));
        out.push_back(std::move(entry.piece));
    }
    while (nextTag < tags.size())
        out.push_back(std::move(tags[nextTag++]->piece));
}

// The tags of the segment's event messages, before its packets.
void FfmpegContainerDemuxer::addEventTags(std::span<const std::uint8_t> segment, std::vector<Entry>& entries)
{
    std::vector<Mp4EventTag> events = mp4EventTags(segment);
    if (events.empty())
        return;
    auto audio = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.piece.tag; });
    const std::int64_t first = audio == entries.end() ? AV_NOPTS_VALUE : audio->time;
    std::vector<Entry> tags;
    for (Mp4EventTag& event : events) {
        if (event.time > std::uint64_t(INT64_MAX / 2))
            continue;
        Entry entry;
        entry.piece = {std::move(event.tag), true};
        entry.time = av_rescale(std::int64_t(event.time), AV_TIME_BASE, event.timescale);
        if (event.relative)
            entry.time = first == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : first + entry.time;
        tags.push_back(std::move(entry));
    }
    entries.insert(entries.begin(), std::make_move_iterator(tags.begin()), std::make_move_iterator(tags.end()));
}

bool FfmpegContainerDemuxer::demux(std::span<const std::uint8_t> init, std::span<const std::uint8_t> segment,
                                   std::vector<ContainerPiece>& out)
{
    MemoryFile file{init, segment};
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer)
        return false;
    std::unique_ptr<AVIOContext, IoFree> io(
        avio_alloc_context(buffer, kIoBufferBytes, 0, &file, &MemoryFile::read, nullptr, &MemoryFile::seek));
    if (!io) {
        av_free(buffer);
        return false;
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return false;
    opened->pb = io.get();
    opened->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_NOPARSE | AVFMT_FLAG_NOFILLIN;
    opened->format_whitelist = av_strdup("mpegts,mov");
    opened->io_open = &refuseToOpen;
    opened->max_streams = kMaxStreams;
    if (avformat_open_input(&opened, "", m_format, nullptr) < 0)
        return false; // the failed open freed it
    std::unique_ptr<AVFormatContext, InputClose> container(opened);

    ContainerPiece continued;
    if (std::strcmp(m_format->name, "mpegts") == 0 && m_audioId >= 0 && m_audioId < 0x2000)
        continued.bytes = pesContinuation(segment, m_audioId);
    std::vector<Entry> entries;
    if (!readPackets(container.get(), entries))
        return false;
    if (!continued.bytes.empty())
        out.push_back(std::move(continued));
    if (std::strcmp(m_format->name, "mpegts") != 0)
        addEventTags(segment, entries);
    placeInTime(entries, out);
    return true;
}

} // namespace tla

extern "C" __attribute__((visibility("default"))) tla::ContainerDemuxer* tunelark_audio_ffmpeg_container(const char* container)
{
    tla::quietFfmpeg();
    const std::string name = container ? container : "";
    if (name != "mpegts" && name != "mov")
        return nullptr;
    const AVInputFormat* format = av_find_input_format(name.c_str());
    return format ? new tla::FfmpegContainerDemuxer(format) : nullptr;
}

static_assert(std::is_same_v<decltype(&tunelark_audio_ffmpeg_container), TlaOpenContainerDemuxer*>);
