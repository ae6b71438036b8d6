// Turns the segments of an HTTP Live Streaming playlist into what the
// engine's decoders and the recorder take: an elementary audio stream (ADTS
// AAC or MPEG audio frames) and, in order with it, the titles the segments
// carry. Packed audio (.aac, .mp3 with ID3 tags) is taken apart here;
// MPEG-TS and fragmented MP4 by the decoder module's demuxers, on the bytes
// the input fetched (the module never fetches anything itself).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tla {

// One piece of a segment's output: audio bytes, or a metadata text in the
// form an ICY stream sends ("StreamTitle='Artist - Title';"), which the
// engine hands to its metadata syncs where it falls between the audio.
struct SegmentPiece {
    std::vector<std::uint8_t> audio;
    std::string metadata; // empty for audio
};

class SegmentDemuxer {
public:
    virtual ~SegmentDemuxer() = default;
    // The media initialisation section (#EXT-X-MAP) the next segments
    // follow; fragmented MP4 needs it, the others ignore it.
    virtual void setInit(std::span<const std::uint8_t> init) = 0;
    // One whole, decrypted segment. Appends its pieces to out; false (with
    // nothing appended) when the bytes are no audio this knows.
    virtual bool demux(std::span<const std::uint8_t> segment, std::vector<SegmentPiece>& out) = 0;
};

std::unique_ptr<SegmentDemuxer> makeSegmentDemuxer();

} // namespace tla
