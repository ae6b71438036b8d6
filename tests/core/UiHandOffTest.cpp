// Work handed to the user-interface thread: in order, never waiting, and
// waits for an answer that the shutdown releases.
#include "core/PostToUi.h"
#include "core/UiWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {
// Runs the event loop until done() or the deadline.
template <typename Done>
bool processEventsUntil(Done done, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
} // namespace

TEST(PostToUi, EachThreadsWorkArrivesInTheOrderPostedAndNeverRunsInsideTheCaller)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::map<int, std::vector<int>> seen; // user-interface thread only
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t, &seen] {
            for (int i = 0; i < kPerThread; ++i)
                postToUi([t, i, &seen] { seen[t].push_back(i); });
        });
    }
    for (std::thread& worker : workers)
        worker.join(); // none of them waited for this thread

    bool ranInside = false;
    postToUi([&ranInside] { ranInside = true; });
    EXPECT_FALSE(ranInside) << "posted work runs later, from the event loop";

    ASSERT_TRUE(processEventsUntil([&] { return ranInside; }));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread)) << t;
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[t][size_t(i)], i) << "thread " << t;
    }
}

TEST(PostToUi, ClosedQueueDropsWork)
{
    bool ran = false;
    closeUiQueue();
    postToUi([&ran] { ran = true; });
    QCoreApplication::processEvents();
    reopenUiQueue();
    EXPECT_FALSE(ran);
}

TEST(UiWait, WorkerGetsItsAnswerOrIsReleasedByTheShutdown)
{
    // Answered: the question runs on the user-interface thread.
    std::atomic<int> answered{-1};
    std::thread asking([&answered] {
        answered = waitOnUi([](std::function<void()> answer) { answer(); }) ? 1 : 0;
    });
    EXPECT_TRUE(processEventsUntil([&] { return answered != -1; }));
    asking.join();
    EXPECT_EQ(answered, 1);

    // Never answered (a box the user leaves open): the shutdown lets it go.
    std::atomic<int> released{-1};
    std::atomic<bool> asked{false};
    std::thread waiting([&] {
        released = waitOnUi([&asked](std::function<void()>) { asked = true; }) ? 1 : 0;
    });
    EXPECT_TRUE(processEventsUntil([&] { return asked.load(); }));
    EXPECT_EQ(released, -1);
    releaseUiWaits();
    waiting.join();
    EXPECT_EQ(released, 0);
    // After the shutdown a new wait returns at once, unasked.
    std::atomic<bool> askedLate{false};
    std::thread late([&] { EXPECT_FALSE(waitOnUi([&askedLate](std::function<void()>) { askedLate = true; })); });
    late.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(askedLate);
    resetUiWaits();
}
