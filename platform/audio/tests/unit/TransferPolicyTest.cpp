// The transfer's two clocks: when it counts as stalled, and when a stream
// that dropped may be opened again.
#include "ReconnectPolicy.h"
#include "StallWatch.h"

#include <gtest/gtest.h>

using namespace tla;
using namespace std::chrono_literals;

TEST(StallWatch, TooFewBytesOverTheTimeOutIsAStallAPauseIsNot)
{
    const auto start = StallWatch::Clock::time_point{} + 100s;
    StallWatch watch(2000ms, 256); // at least 512 bytes in any 2 s
    watch.restart(start);
    EXPECT_FALSE(watch.stalled(start + 1999ms)); // not a whole time-out yet
    EXPECT_TRUE(watch.stalled(start + 2000ms));  // nothing came

    watch.restart(start);
    for (int second = 0; second < 10; ++second)
        watch.received(start + std::chrono::seconds(second), 4); // a trickle of 4 bytes a second
    EXPECT_TRUE(watch.stalled(start + 10s));

    watch.restart(start);
    watch.received(start + 500ms, 600);
    EXPECT_FALSE(watch.stalled(start + 2400ms)); // 600 bytes within the last 2 s
    EXPECT_TRUE(watch.stalled(start + 2600ms));  // they are older now

    watch.restart(start);
    watch.paused(start + 5s); // waiting for room in the buffer
    EXPECT_FALSE(watch.stalled(start + 6s));
    EXPECT_TRUE(watch.stalled(start + 7s));
}

TEST(ReconnectPolicy, TriesWithinTheWindowWithGrowingPausesAndNoneWhenOff)
{
    const auto start = ReconnectPolicy::Clock::time_point{} + 1000s;
    std::chrono::milliseconds delay{};
    ReconnectPolicy off(0);
    EXPECT_FALSE(off.nextAttempt(start, delay));

    ReconnectPolicy policy(3);
    std::vector<long> pauses;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(policy.nextAttempt(start + std::chrono::seconds(i), delay));
        pauses.push_back(long(delay.count()));
    }
    EXPECT_EQ(pauses, (std::vector<long>{250, 500, 1000}));
    EXPECT_FALSE(policy.nextAttempt(start + 10s, delay)); // three within 30 s
    EXPECT_TRUE(policy.nextAttempt(start + 30s, delay));  // the first has left the window
    policy.succeeded();
    EXPECT_TRUE(policy.nextAttempt(start + 61s, delay));
    EXPECT_EQ(delay, 250ms); // a new outage starts with a short pause
}
