// The ID3 tags of a fragmented MP4 segment's event messages ('emsg'
// boxes), where live streams in MP4 carry their timed metadata.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tla {

struct Mp4EventTag {
    std::vector<std::uint8_t> tag;
    bool relative = false;  // time from the segment's first audio (version 0), else on the media timeline
    std::uint64_t time = 0; // in timescale units
    std::uint32_t timescale = 1;
};

// Those of the boxes at the top of segment whose scheme is ID3.
std::vector<Mp4EventTag> mp4EventTags(std::span<const std::uint8_t> segment);

} // namespace tla
