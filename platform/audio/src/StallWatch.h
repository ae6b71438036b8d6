// Tells a stalled transfer: one that brought less than a small rate over
// the last time-out, while it was not held back on purpose (a full buffer
// pauses it). Counts the bytes itself rather than trusting an average over
// a longer time, so a stream that stops is noticed one time-out later.
// Pure; the caller brings the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace tla {

class StallWatch {
public:
    using Clock = std::chrono::steady_clock;

    StallWatch(std::chrono::milliseconds timeout, std::size_t bytesPerSecond);

    void restart(Clock::time_point now);
    void received(Clock::time_point now, std::size_t bytes);
    // A paused transfer is not stalling: its time does not count.
    void paused(Clock::time_point now) { restart(now); }
    bool stalled(Clock::time_point now);

private:
    std::chrono::milliseconds m_timeout;
    std::size_t m_minimumBytes;
    Clock::time_point m_since;
    std::deque<std::pair<Clock::time_point, std::size_t>> m_recent;
    std::size_t m_recentBytes = 0;
};

} // namespace tla
