#include "core/PostToUi.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {
// One queue for the whole program. Posting takes a short lock and, when the
// queue was empty, wakes the user-interface thread through an eventfd that
// it watches; nothing is allocated by Qt on the posting thread, and every
// hand-over goes through the one lock.
class UiQueue {
public:
    UiQueue() : wakeUp_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void post(std::function<void()> work)
    {
        bool wasEmpty = false;
        {
            std::lock_guard lock(mutex_);
            wasEmpty = items_.empty();
            items_.push_back(std::move(work));
        }
        if (wasEmpty) {
            const std::uint64_t one = 1;
            (void)!::write(wakeUp_, &one, sizeof(one));
        }
    }

    // User-interface thread: watch the eventfd for as long as the application lives.
    void watch(QCoreApplication* app)
    {
        auto* notifier = new QSocketNotifier(wakeUp_, QSocketNotifier::Read, app);
        QObject::connect(notifier, &QSocketNotifier::activated, app, [this] { drain(); });
    }

    std::atomic<bool> closed{false};

private:
    // One item at a time: work that runs a nested event loop (a box) lets
    // the next items start from there, still in order.
    void drain()
    {
        std::uint64_t count = 0;
        (void)!::read(wakeUp_, &count, sizeof(count));
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (items_.empty())
                    return;
                work = std::move(items_.front());
                items_.pop_front();
            }
            if (!closed.load(std::memory_order_acquire))
                work();
        }
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> items_;
    int wakeUp_;
};

UiQueue& uiQueue()
{
    static UiQueue queue;
    return queue;
}

void watchFromTheApplication()
{
    uiQueue().watch(QCoreApplication::instance());
}
} // namespace

// Runs on the user-interface thread as the application object is made.
Q_COREAPP_STARTUP_FUNCTION(watchFromTheApplication)

void postToUi(std::function<void()> work)
{
    UiQueue& queue = uiQueue();
    if (queue.closed.load(std::memory_order_acquire) || !QCoreApplication::instance())
        return;
    queue.post(std::move(work));
}

void closeUiQueue()
{
    uiQueue().closed.store(true, std::memory_order_release);
}

void reopenUiQueue()
{
    uiQueue().closed.store(false, std::memory_order_release);
}
