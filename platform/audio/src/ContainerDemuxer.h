// What the decoder module makes of a live-stream segment in a container
// (MPEG-TS, fragmented MP4): its elementary audio, ADTS AAC or MPEG audio
// frames, and the ID3 tags of its timed metadata, each at its place.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tla {

struct ContainerPiece {
    std::vector<std::uint8_t> bytes;
    bool tag = false; // an ID3 tag (or several), else audio
};

class ContainerDemuxer {
public:
    virtual ~ContainerDemuxer() = default;
    // One whole segment, read after init (the initialisation section, or
    // empty). Appends its pieces to out; false when the bytes are not the
    // container's or hold no audio of a codec the engine takes.
    virtual bool demux(std::span<const std::uint8_t> init, std::span<const std::uint8_t> segment,
                       std::vector<ContainerPiece>& out) = 0;
};

} // namespace tla
