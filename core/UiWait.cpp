#include "core/UiWait.h"

#include "core/PostToUi.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {
std::mutex waitMutex;
std::condition_variable waitChanged;
bool waitsReleased = false;

bool onUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
} // namespace

bool waitOnUi(std::function<void(std::function<void()> answered)> ask)
{
    if (onUiThread()) {
        ask([] {});
        return true;
    }
    auto done = std::make_shared<bool>(false);
    auto answered = [done] {
        std::lock_guard lock(waitMutex);
        *done = true;
        waitChanged.notify_all();
    };
    {
        std::lock_guard lock(waitMutex);
        if (waitsReleased)
            return false;
    }
    postToUi([ask = std::move(ask), answered] { ask(answered); });
    std::unique_lock lock(waitMutex);
    waitChanged.wait(lock, [&] { return *done || waitsReleased; });
    return *done;
}

void releaseUiWaits()
{
    std::lock_guard lock(waitMutex);
    waitsReleased = true;
    waitChanged.notify_all();
}

void resetUiWaits()
{
    std::lock_guard lock(waitMutex);
    waitsReleased = false;
}
