// What the transfer decides on its own: when it counts as stalled, when a
// stream that dropped may be opened again, and where the new connection
// takes up the old one.
#include "ReconnectPolicy.h"
#include "ResumeMatcher.h"
#include "StallWatch.h"

#include <gtest/gtest.h>

#include <random>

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

TEST(ResumeMatcher, LeavesOutWhatTheNewConnectionRepeatsAndNothingElse)
{
    std::mt19937 random(3);
    std::vector<std::uint8_t> stream(200000);
    for (std::uint8_t& byte : stream)
        byte = std::uint8_t(random());
    const std::size_t heard = 150000; // the old connection ended here
    const struct {
        const char* name;
        std::size_t newStart; // where in the stream the new connection begins
        ResumeMatcher::Outcome outcome;
        std::size_t handedOnFrom;
    } cases[] = {
        {"repeats the last 60000 bytes", heard - 60000, ResumeMatcher::Outcome::Continues, heard},
        {"repeats the last 3000 bytes", heard - 3000, ResumeMatcher::Outcome::Continues, heard},
        {"begins right after", heard, ResumeMatcher::Outcome::Fresh, heard},
        {"repeats more than was kept", 0, ResumeMatcher::Outcome::Fresh, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResumeMatcher matcher(64 * 1024);
        for (std::size_t at = 0; at < heard; at += 1000)
            matcher.remember({stream.data() + at, 1000});
        matcher.restart();
        std::vector<std::uint8_t> out, handedOn;
        ResumeMatcher::Outcome outcome = ResumeMatcher::Outcome::Holding;
        std::size_t at = c.newStart;
        for (; outcome == ResumeMatcher::Outcome::Holding && at < stream.size(); at += 1500)
            outcome = matcher.feed({stream.data() + at, std::min<std::size_t>(1500, stream.size() - at)}, out);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_FALSE(matcher.holding());
        handedOn = out;
        handedOn.insert(handedOn.end(), stream.begin() + std::ptrdiff_t(at), stream.end());
        EXPECT_TRUE(std::equal(handedOn.begin(), handedOn.end(), stream.begin() + std::ptrdiff_t(c.handedOnFrom),
                               stream.end()))
            << handedOn.size() << " bytes handed on";
    }
}

// A server that starts its stream again from the beginning repeats what was
// heard, from wherever, for as long as it likes: only the bytes that match
// the old ones are left out, also when the connection ends in the repeat.
TEST(ResumeMatcher, LeavesOutARepeatOnlyAsFarAsItMatches)
{
    std::mt19937 random(5);
    auto randomBytes = [&](std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        for (std::uint8_t& byte : bytes)
            byte = std::uint8_t(random());
        return bytes;
    };
    const std::vector<std::uint8_t> heard = randomBytes(100000);
    const std::vector<std::uint8_t> other = randomBytes(30000);
    auto join = [](std::initializer_list<std::span<const std::uint8_t>> pieces) {
        std::vector<std::uint8_t> bytes;
        for (auto piece : pieces)
            bytes.insert(bytes.end(), piece.begin(), piece.end());
        return bytes;
    };
    const std::span<const std::uint8_t> all(heard), news(other);
    const struct {
        const char* name;
        std::vector<std::uint8_t> connection; // what the new connection brings before it ends
        std::vector<std::uint8_t> handedOn;
    } cases[] = {
        {"begins again from the start and ends within the repeat", join({all.first(60000)}), {}},
        {"repeats all that was heard and ends", join({all}), {}},
        {"repeats the start, then parts", join({all.first(20000), news}), other},
        {"repeats the end, then goes on", join({all.last(9000), news}), other},
        {"too short to tell", join({all.first(1000)}), join({all.first(1000)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResumeMatcher matcher(128 * 1024);
        matcher.remember(all);
        matcher.restart();
        std::vector<std::uint8_t> out, handedOn;
        for (std::size_t at = 0; at < c.connection.size(); at += 1500) {
            const std::span<const std::uint8_t> piece(c.connection.data() + at,
                                                      std::min<std::size_t>(1500, c.connection.size() - at));
            if (!matcher.holding()) {
                handedOn.insert(handedOn.end(), piece.begin(), piece.end());
            } else if (matcher.feed(piece, out) != ResumeMatcher::Outcome::Holding) {
                handedOn.insert(handedOn.end(), out.begin(), out.end());
            }
        }
        if (matcher.holding()) {
            matcher.flush(out);
            handedOn.insert(handedOn.end(), out.begin(), out.end());
        }
        EXPECT_TRUE(handedOn == c.handedOn) << handedOn.size() << " bytes handed on";
    }
}
