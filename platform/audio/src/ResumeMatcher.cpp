#include "ResumeMatcher.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tla {

namespace {
// The new bytes looked for in the old ones: long enough not to match by
// chance, short enough to come in the first packet.
constexpr std::size_t kProbeBytes = 2048;
} // namespace

void ResumeMatcher::remember(std::span<const std::uint8_t> audio)
{
    m_tail.insert(m_tail.end(), audio.begin(), audio.end());
    if (m_tail.size() > 2 * m_keep)
        m_tail.erase(m_tail.begin(), m_tail.end() - std::ptrdiff_t(m_keep));
}

void ResumeMatcher::restart()
{
    m_held.clear();
    m_holding = true;
}

ResumeMatcher::Outcome ResumeMatcher::feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out)
{
    m_held.insert(m_held.end(), bytes.begin(), bytes.end());
    if (m_tail.size() < kProbeBytes) {
        flush(out);
        return Outcome::Fresh;
    }
    if (m_held.size() < kProbeBytes)
        return Outcome::Holding;
    const std::boyer_moore_horspool_searcher probe(m_held.begin(), m_held.begin() + kProbeBytes);
    for (auto at = std::search(m_tail.begin(), m_tail.end(), probe); at != m_tail.end();
         at = std::search(at + 1, m_tail.end(), probe)) {
        const std::size_t repeated = std::size_t(m_tail.end() - at);
        const std::size_t compared = std::min(repeated, m_held.size());
        if (std::memcmp(&*at, m_held.data(), compared) != 0)
            continue;
        if (compared < repeated)
            return Outcome::Holding; // agrees so far; the rest of the repeat is still to come
        out.assign(m_held.begin() + std::ptrdiff_t(repeated), m_held.end());
        m_held.clear();
        m_holding = false;
        return Outcome::Continues;
    }
    flush(out);
    return Outcome::Fresh;
}

void ResumeMatcher::flush(std::vector<std::uint8_t>& out)
{
    out = std::move(m_held);
    m_held.clear();
    m_holding = false;
}

} // namespace tla
