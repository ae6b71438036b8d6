#include "RealTimePacer.h"

#include <thread>

namespace tla {

void RealTimePacer::pace(std::size_t frameCount)
{
    Clock::time_point now = Clock::now();
    auto playedUntil = [&] {
        return m_start + std::chrono::microseconds(m_frames * 1000000 / std::size_t(m_sampleRate));
    };
    if (!m_started || now > playedUntil()) {
        m_started = true;
        m_start = now;
        m_frames = 0;
    }
    m_frames += frameCount;
    std::this_thread::sleep_until(playedUntil());
}

} // namespace tla
