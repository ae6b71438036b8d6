#include "RingBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

using tla::RingBuffer;

namespace {
std::vector<std::uint8_t> counting(std::size_t count, std::uint8_t from = 0)
{
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}
} // namespace

TEST(RingBuffer, WriteStopsAtCapacityAndReadsWrapAround)
{
    RingBuffer ring(8);
    auto bytes = counting(20);
    EXPECT_EQ(ring.write(bytes.data(), 6), 6u);
    std::uint8_t out[8] = {};
    EXPECT_EQ(ring.read(out, 4), 4u);
    EXPECT_EQ(ring.space(), 6u);
    // 6 more fit although only 2 are left before the end of the storage.
    EXPECT_EQ(ring.write(bytes.data() + 6, 10), 6u);
    EXPECT_EQ(ring.space(), 0u);
    EXPECT_EQ(ring.write(bytes.data(), 1), 0u);
    EXPECT_EQ(ring.read(out, 8), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), counting(8, 4));
    EXPECT_EQ(ring.totalWritten(), 12u);
    EXPECT_EQ(ring.totalRead(), 12u);
}

TEST(RingBuffer, ReserveKeepsQueuedBytesInOrder)
{
    RingBuffer ring(4);
    auto bytes = counting(8);
    ring.write(bytes.data(), 3);
    std::uint8_t out[8] = {};
    ring.read(out, 2);
    ring.write(bytes.data() + 3, 3); // wraps
    ring.reserve(16);
    EXPECT_EQ(ring.capacity(), 16u);
    EXPECT_EQ(ring.write(bytes.data() + 6, 2), 2u);
    EXPECT_EQ(ring.read(out, 8), 6u);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6), counting(6, 2));
    ring.reserve(2); // never shrinks
    EXPECT_EQ(ring.capacity(), 16u);
}

TEST(RingBuffer, ReadBlocksUntilBytesArriveAndTellsTheWriterAboutSpace)
{
    RingBuffer ring(4);
    std::atomic<int> spaceCalls{0};
    ring.setSpaceListener([&] { ++spaceCalls; });
    std::uint8_t got = 0;
    std::thread reader([&] {
        std::uint8_t byte = 0;
        if (ring.read(&byte, 1) == 1)
            got = byte;
    });
    std::uint8_t value = 42;
    ring.write(&value, 1);
    reader.join();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(spaceCalls, 1);
}

// A full buffer, a small read (the format probe), then the buffer grows:
// the paused writer must hear of each, or it sleeps while the player
// waits for the fill.
TEST(RingBuffer, TheWriterHearsOfEveryReadThatMakesRoomAndOfGrowth)
{
    RingBuffer ring(8);
    int spaceCalls = 0;
    ring.setSpaceListener([&] { ++spaceCalls; });
    const std::uint8_t bytes[8] = {};
    ASSERT_EQ(ring.write(bytes, 8), 8u);
    std::uint8_t out[8];
    std::vector<int> callsAfterEachStep;
    for (int i = 0; i < 2; ++i) {
        ring.read(out, 1);
        callsAfterEachStep.push_back(spaceCalls);
    }
    ring.reserve(16);
    callsAfterEachStep.push_back(spaceCalls);
    ring.reserve(16); // no growth, no news
    callsAfterEachStep.push_back(spaceCalls);
    EXPECT_EQ(callsAfterEachStep, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(ring.write(bytes, 8), 8u);
    EXPECT_EQ(ring.write(bytes, 8), 2u);
}

TEST(RingBuffer, AWaitForTheFillEndsWhenFilledClosedOrAborted)
{
    const std::uint8_t bytes[8] = {};
    RingBuffer filled(8);
    std::thread waiter([&] { EXPECT_TRUE(filled.waitUntilFilled(50)); });
    for (int i = 0; i < 4; ++i)
        filled.write(bytes, 1); // the wait ends with the fourth byte
    waiter.join();
    RingBuffer closed(8);
    closed.close();
    EXPECT_TRUE(closed.waitUntilFilled(75));
    RingBuffer aborted(8);
    aborted.abort();
    EXPECT_FALSE(aborted.waitUntilFilled(75));
}

TEST(RingBuffer, CloseLetsTheReaderDrainThenEnd)
{
    RingBuffer ring(4);
    auto bytes = counting(3);
    ring.write(bytes.data(), 3);
    ring.close();
    EXPECT_EQ(ring.write(bytes.data(), 1), 0u);
    std::uint8_t out[4] = {};
    EXPECT_EQ(ring.read(out, 4), 3u);
    EXPECT_EQ(ring.read(out, 4), 0u);
}

TEST(RingBuffer, CloseAndAbortWakeABlockedReader)
{
    for (bool abort : {false, true}) {
        RingBuffer ring(4);
        std::atomic<std::size_t> result{99};
        std::thread reader([&] {
            std::uint8_t byte = 0;
            result = ring.read(&byte, 1);
        });
        abort ? ring.abort() : ring.close();
        reader.join();
        EXPECT_EQ(result, 0u) << (abort ? "abort" : "close");
    }
}

TEST(RingBuffer, AbortDropsWhatIsQueued)
{
    RingBuffer ring(4);
    std::uint8_t value = 1;
    ring.write(&value, 1);
    ring.abort();
    EXPECT_EQ(ring.read(&value, 1), 0u);
}

TEST(RingBuffer, ConcurrentTransferArrivesComplete)
{
    RingBuffer ring(7);
    auto bytes = counting(5000);
    std::vector<std::uint8_t> received;
    std::thread reader([&] {
        std::uint8_t out[5];
        while (std::size_t got = ring.read(out, sizeof out))
            received.insert(received.end(), out, out + got);
    });
    for (std::size_t sent = 0; sent < bytes.size();) {
        sent += ring.write(bytes.data() + sent, std::min<std::size_t>(3, bytes.size() - sent));
        std::this_thread::yield();
    }
    ring.close();
    reader.join();
    EXPECT_EQ(received, bytes);
}
