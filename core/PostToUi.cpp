#include "core/PostToUi.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>

namespace {
std::atomic<bool> queueClosed{false};
}

void postToUi(std::function<void()> work)
{
    if (queueClosed.load(std::memory_order_acquire))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Queued events to one receiver are delivered in the order posted.
    QMetaObject::invokeMethod(app, [work = std::move(work)] {
        if (!queueClosed.load(std::memory_order_acquire))
            work();
    }, Qt::QueuedConnection);
}

void closeUiQueue()
{
    queueClosed.store(true, std::memory_order_release);
}

void reopenUiQueue()
{
    queueClosed.store(false, std::memory_order_release);
}
