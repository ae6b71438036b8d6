#include "SegmentDemuxer.h"

#include "FrameSplitter.h"

namespace tla {

namespace {

class HlsSegmentDemuxer : public SegmentDemuxer {
public:
    void setInit(std::span<const std::uint8_t> init) override { m_init.assign(init.begin(), init.end()); }

    bool demux(std::span<const std::uint8_t> segment, std::vector<SegmentPiece>& out) override
    {
        // A bad segment leaves no trace: neither pieces nor a changed state.
        FrameSplitter splitter = m_splitter;
        std::vector<SegmentPiece> pieces;
        if (splitter.push(segment, pieces) == 0)
            return false;
        m_splitter = std::move(splitter);
        out.insert(out.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
        return true;
    }

private:
    std::vector<std::uint8_t> m_init;
    FrameSplitter m_splitter;
};

} // namespace

std::unique_ptr<SegmentDemuxer> makeSegmentDemuxer() { return std::make_unique<HlsSegmentDemuxer>(); }

} // namespace tla
