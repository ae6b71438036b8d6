// When a stream that was playing may be opened again after its connection
// ended: at most `tries` attempts within a sliding window, each after a
// growing pause. Pure; the caller brings the clock.
#pragma once

#include <chrono>
#include <deque>

namespace tla {

class ReconnectPolicy {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kWindow{30};

    explicit ReconnectPolicy(int tries) : m_tries(tries) {}

    // Whether another attempt may start now; if so it is counted and the
    // pause before it returned in delay.
    bool nextAttempt(Clock::time_point now, std::chrono::milliseconds& delay);
    // The stream plays again: the next outage starts with a short pause.
    void succeeded() { m_failuresInARow = 0; }

private:
    int m_tries;
    int m_failuresInARow = 0;
    std::deque<Clock::time_point> m_attempts; // within the window
};

} // namespace tla
