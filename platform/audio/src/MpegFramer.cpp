#include "MpegFramer.h"

#include <algorithm>

namespace tla {

namespace {
// Handed-out bytes are removed from the front once there are this many.
constexpr std::size_t kCompactBytes = 16 * 1024;
} // namespace

MpegFramer::MpegFramer(const MpegHeader& first)
    : m_fixed(MpegHeader::fixedBits(first.word)), m_freeFormatBytes(first.bitRate == 0 ? first.frameBytes : 0)
{
}

void MpegFramer::push(std::span<const std::uint8_t> bytes)
{
    if (m_at >= kCompactBytes) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(m_at));
        m_at = 0;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void MpegFramer::restart()
{
    drop(m_bytes.size() - m_at);
    m_synced = false;
}

void MpegFramer::drop(std::size_t count)
{
    m_at += count;
    m_dropped += count;
}

std::span<const std::uint8_t> MpegFramer::next(bool atEnd)
{
    while (true) {
        if (!m_synced && !resync(atEnd))
            return {};
        std::span<const std::uint8_t> rest(m_bytes.data() + m_at, m_bytes.size() - m_at);
        if (rest.size() < 4) {
            if (atEnd)
                drop(rest.size());
            return {};
        }
        std::uint32_t word = mpegHeaderWord(rest, 0);
        std::optional<MpegHeader> header = parseMpegHeader(word);
        if (!header || MpegHeader::fixedBits(word) != m_fixed) {
            m_synced = false; // junk, or a stream of another kind from here
            continue;
        }
        std::size_t length = header->bitRate ? header->frameBytes : m_freeFormatBytes + ((word >> 9) & 1);
        if (length < 4) {
            m_synced = false;
            continue;
        }
        if (rest.size() < length) {
            if (atEnd)
                drop(rest.size());
            return {};
        }
        m_at += length;
        return rest.first(length);
    }
}

bool MpegFramer::resync(bool atEnd)
{
    std::span<const std::uint8_t> rest(m_bytes.data() + m_at, m_bytes.size() - m_at);
    for (std::size_t start = 0; start + 4 <= rest.size(); ++start) {
        std::uint32_t word = mpegHeaderWord(rest, start);
        if ((word & 0xFFE00000u) != 0xFFE00000u)
            continue;
        const bool sameStream = MpegHeader::fixedBits(word) == m_fixed;
        MpegHeader header;
        SyncResult result = mpegFramesAt(rest, start, sameStream ? 2 : 3, header);
        if (result == SyncResult::NeedMore && !atEnd) {
            drop(start);
            return false;
        }
        if (result == SyncResult::Found) {
            drop(start);
            m_fixed = MpegHeader::fixedBits(word);
            if (header.bitRate == 0)
                m_freeFormatBytes = header.frameBytes;
            m_synced = true;
            return true;
        }
    }
    // Nothing here starts a frame; keep the last bytes, a header may begin there.
    std::size_t keep = std::min<std::size_t>(rest.size(), 3);
    drop(rest.size() - keep);
    if (atEnd)
        drop(keep);
    return false;
}

} // namespace tla
