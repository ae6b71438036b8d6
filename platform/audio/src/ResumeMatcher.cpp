#include "ResumeMatcher.h"

#include <algorithm>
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
        handOn(0, out);
        return Outcome::Fresh;
    }
    if (m_held.size() < kProbeBytes)
        return Outcome::Holding;
    const std::boyer_moore_horspool_searcher probe(m_held.begin(), m_held.begin() + kProbeBytes);
    std::size_t longestAgreement = 0;
    for (auto at = std::search(m_tail.begin(), m_tail.end(), probe); at != m_tail.end();
         at = std::search(at + 1, m_tail.end(), probe)) {
        const std::size_t repeated = std::size_t(m_tail.end() - at);
        const std::size_t compared = std::min(repeated, m_held.size());
        const std::size_t agreed = std::size_t(std::mismatch(at, at + std::ptrdiff_t(compared), m_held.begin()).first - at);
        if (agreed == compared) {
            if (compared < repeated)
                return Outcome::Holding; // agrees so far; the rest of the repeat is still to come
            handOn(repeated, out);
            return Outcome::Continues;
        }
        longestAgreement = std::max(longestAgreement, agreed);
    }
    // What agreed with the old bytes was heard already; from where they part on it is new.
    handOn(longestAgreement, out);
    return Outcome::Fresh;
}

bool ResumeMatcher::repeating() const
{
    // Held past the probe, the bytes agree with the old ones throughout.
    return m_holding && m_tail.size() >= kProbeBytes && m_held.size() >= kProbeBytes;
}

void ResumeMatcher::flush(std::vector<std::uint8_t>& out)
{
    handOn(repeating() ? m_held.size() : 0, out);
}

void ResumeMatcher::handOn(std::size_t repeated, std::vector<std::uint8_t>& out)
{
    out.assign(m_held.begin() + std::ptrdiff_t(repeated), m_held.end());
    m_held.clear();
    m_holding = false;
}

} // namespace tla
