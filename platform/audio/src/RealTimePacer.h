// Makes a device-less output take as long as real playback would.
#pragma once

#include <chrono>
#include <cstddef>

namespace tla {

class RealTimePacer {
public:
    explicit RealTimePacer(int sampleRate = 44100) : m_sampleRate(sampleRate) {}

    // Sleeps until frameCount more frames would have been heard. After a gap
    // (nothing written for a while) the clock starts afresh, as a device
    // does after an underrun.
    void pace(std::size_t frameCount);
    void reset() { m_started = false; }

private:
    using Clock = std::chrono::steady_clock;

    int m_sampleRate;
    bool m_started = false;
    Clock::time_point m_start;
    std::size_t m_frames = 0;
};

} // namespace tla
