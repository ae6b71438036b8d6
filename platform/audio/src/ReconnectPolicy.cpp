#include "ReconnectPolicy.h"

#include <algorithm>

namespace tla {

namespace {
// The first try comes at once after a short pause, so that a restarted
// source is back before the buffer runs dry; later ones wait longer.
constexpr std::chrono::milliseconds kFirstPause{250};
constexpr std::chrono::milliseconds kLongestPause{4000};
} // namespace

bool ReconnectPolicy::nextAttempt(Clock::time_point now, std::chrono::milliseconds& delay)
{
    while (!m_attempts.empty() && now - m_attempts.front() >= kWindow)
        m_attempts.pop_front();
    if (m_tries <= 0 || int(m_attempts.size()) >= m_tries)
        return false;
    m_attempts.push_back(now);
    delay = std::min(kLongestPause, kFirstPause * (1 << std::min(m_failuresInARow, 5)));
    ++m_failuresInARow;
    return true;
}

} // namespace tla
