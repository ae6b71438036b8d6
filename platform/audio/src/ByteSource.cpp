#include "ByteSource.h"

#include <algorithm>
#include <cstring>

namespace tla {

MemorySource::MemorySource(std::vector<std::uint8_t> bytes, std::size_t piece)
    : m_bytes(std::move(bytes)), m_piece(std::max<std::size_t>(piece, 1))
{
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
