#include "SegmentDemuxer.h"

namespace tla {
namespace {

// Hands a segment on as it came: enough for packed audio without tags.
class PassThroughDemuxer : public SegmentDemuxer {
public:
    void setInit(std::span<const std::uint8_t>) override {}
    bool demux(std::span<const std::uint8_t> segment, std::vector<SegmentPiece>& out) override
    {
        if (segment.empty())
            return false;
        out.push_back({{segment.begin(), segment.end()}, {}});
        return true;
    }
};

} // namespace

std::unique_ptr<SegmentDemuxer> makeSegmentDemuxer() { return std::make_unique<PassThroughDemuxer>(); }

} // namespace tla
