#include "ByteSource.h"

#include <algorithm>
#include <cstring>

namespace tla {

MemorySource::MemorySource(std::vector<std::uint8_t> bytes, std::size_t piece)
    : m_bytes(std::move(bytes)), m_piece(std::max<std::size_t>(piece, 1))
{
}

std::size_t ReplaySource::read(std::uint8_t* out, std::size_t size)
{
    if (m_replayAt < m_kept.size()) {
        std::size_t count = std::min(size, m_kept.size() - m_replayAt);
        std::memcpy(out, m_kept.data() + m_replayAt, count);
        m_replayAt += count;
        if (!m_keeping && m_replayAt == m_kept.size())
            forget();
        return count;
    }
    std::size_t got = m_source.read(out, size);
    if (m_keeping && !m_overflowed) {
        if (m_kept.size() + got > m_limit)
            m_overflowed = true;
        else
            m_kept.insert(m_kept.end(), out, out + got);
        m_replayAt = m_kept.size();
    }
    return got;
}

bool ReplaySource::rewind()
{
    if (!m_keeping || m_overflowed)
        return false;
    m_replayAt = 0;
    return true;
}

void ReplaySource::forget()
{
    m_keeping = false;
    if (m_replayAt >= m_kept.size()) {
        m_kept.clear();
        m_kept.shrink_to_fit();
        m_replayAt = 0;
    }
}

std::size_t PrefixSource::read(std::uint8_t* out, std::size_t size)
{
    m_fromPrefix = m_offset < m_prefix.size();
    if (!m_fromPrefix)
        return m_rest.read(out, size);
    std::size_t count = std::min(size, m_prefix.size() - m_offset);
    std::memcpy(out, m_prefix.data() + m_offset, count);
    m_offset += count;
    if (m_offset == m_prefix.size()) {
        m_prefix = {};
        m_offset = 0;
    }
    return count;
}

std::size_t MemorySource::read(std::uint8_t* out, std::size_t size)
{
    std::size_t count = std::min({size, m_piece, m_bytes.size() - m_offset});
    if (count == 0)
        return 0;
    std::memcpy(out, m_bytes.data() + m_offset, count);
    m_offset += count;
    return count;
}

} // namespace tla
