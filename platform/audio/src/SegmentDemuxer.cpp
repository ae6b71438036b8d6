#include "SegmentDemuxer.h"

#include "DecoderModule.h"
#include "FrameSplitter.h"

#include <cstring>

namespace tla {

namespace {

enum class SegmentKind { Packed, TransportStream, Mp4 };

constexpr std::size_t kTsPacket = 188;

bool tsSyncAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t packet)
{
    return bytes.size() > at && bytes[at] == 0x47 && (bytes.size() <= at + packet || bytes[at + packet] == 0x47);
}

bool mp4BoxFirst(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 8)
        return false;
    for (const char* box : {"ftyp", "styp", "moov", "moof", "sidx", "emsg", "prft", "free"}) {
        if (std::memcmp(bytes.data() + 4, box, 4) == 0)
            return true;
    }
    return false;
}

SegmentKind kindOf(std::span<const std::uint8_t> bytes)
{
    // 188-byte packets, or 192 with a time code before each
    if (tsSyncAt(bytes, 0, kTsPacket) || tsSyncAt(bytes, 4, kTsPacket + 4))
        return SegmentKind::TransportStream;
    return mp4BoxFirst(bytes) ? SegmentKind::Mp4 : SegmentKind::Packed;
}

class HlsSegmentDemuxer : public SegmentDemuxer {
public:
    void setInit(std::span<const std::uint8_t> init) override { m_init.assign(init.begin(), init.end()); }

    bool demux(std::span<const std::uint8_t> segment, std::vector<SegmentPiece>& out) override
    {
        const SegmentKind kind = kindOf(segment);
        if (kind != m_kind) {
            m_splitter.restart();
            m_container.reset();
            m_kind = kind;
        }
        // A bad segment leaves no trace: neither pieces nor a changed state.
        FrameSplitter splitter = m_splitter;
        std::vector<SegmentPiece> pieces;
        if (split(kind, segment, splitter, pieces) == 0)
            return false;
        m_splitter = std::move(splitter);
        out.insert(out.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
        return true;
    }

private:
    // The frames found.
    std::size_t split(SegmentKind kind, std::span<const std::uint8_t> segment, FrameSplitter& splitter,
                      std::vector<SegmentPiece>& pieces)
    {
        if (kind == SegmentKind::Packed)
            return splitter.push(segment, pieces);
        if (!m_container)
            m_container = openModuleContainerDemuxer(kind == SegmentKind::Mp4 ? "mov" : "mpegts");
        // The section of the same container, if the playlist names one.
        std::span<const std::uint8_t> init;
        if (!m_init.empty() && kindOf(m_init) == kind)
            init = m_init;
        std::vector<ContainerPiece> contained;
        if (!m_container || !m_container->demux(init, segment, contained))
            return 0;
        std::size_t frames = 0;
        for (const ContainerPiece& piece : contained) {
            if (piece.tag)
                splitter.pushTag(piece.bytes);
            else
                frames += splitter.push(piece.bytes, pieces);
        }
        return frames;
    }

    std::vector<std::uint8_t> m_init;
    SegmentKind m_kind = SegmentKind::Packed;
    FrameSplitter m_splitter;
    std::unique_ptr<ContainerDemuxer> m_container;
};

} // namespace

std::unique_ptr<SegmentDemuxer> makeSegmentDemuxer() { return std::make_unique<HlsSegmentDemuxer>(); }

} // namespace tla
