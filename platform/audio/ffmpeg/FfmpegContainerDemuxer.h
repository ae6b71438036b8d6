// Takes live-stream segments in MPEG-TS or fragmented MP4 apart with
// FFmpeg's demuxer of that container alone, reading the segment from
// memory: no probing, no other demuxer, nothing opened by name.
#pragma once

#include "AdtsHeader.h"
#include "ContainerDemuxer.h"
#include "DecoderModuleEntry.h"

#include <optional>

struct AVInputFormat;
struct AVFormatContext;
struct AVStream;

namespace tla {

class FfmpegContainerDemuxer : public ContainerDemuxer {
public:
    explicit FfmpegContainerDemuxer(const AVInputFormat* format) : m_format(format) {}
    bool demux(std::span<const std::uint8_t> init, std::span<const std::uint8_t> segment,
               std::vector<ContainerPiece>& out) override;

private:
    struct Entry; // a packet taken, with its time
    bool readPackets(AVFormatContext* container, std::vector<Entry>& entries);
    // The stream whose audio is taken: the one of the segments before
    // while it is there, else the first of a codec the engine takes.
    AVStream* audioStream(AVFormatContext* container);
    static void placeInTime(std::vector<Entry>& entries, std::vector<ContainerPiece>& out);
    static void addEventTags(std::span<const std::uint8_t> segment, std::vector<Entry>& entries);
    bool take(const AVStream& stream, std::span<const std::uint8_t> packet, std::vector<std::uint8_t>& audio) const;

    const AVInputFormat* m_format;
    int m_audioId = -1;
    std::optional<AacConfig> m_aacConfig; // of the taken stream, for raw AAC packets
};

} // namespace tla
