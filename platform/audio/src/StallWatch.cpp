#include "StallWatch.h"

namespace tla {

StallWatch::StallWatch(std::chrono::milliseconds timeout, std::size_t bytesPerSecond)
    : m_timeout(timeout), m_minimumBytes(bytesPerSecond * std::size_t(timeout.count()) / 1000)
{
}

void StallWatch::restart(Clock::time_point now)
{
    m_since = now;
    m_recent.clear();
    m_recentBytes = 0;
}

void StallWatch::received(Clock::time_point now, std::size_t bytes)
{
    m_recent.emplace_back(now, bytes);
    m_recentBytes += bytes;
}

bool StallWatch::stalled(Clock::time_point now)
{
    while (!m_recent.empty() && now - m_recent.front().first > m_timeout) {
        m_recentBytes -= m_recent.front().second;
        m_recent.pop_front();
    }
    return now - m_since >= m_timeout && m_recentBytes < m_minimumBytes;
}

} // namespace tla
