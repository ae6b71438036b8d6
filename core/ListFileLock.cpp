#include "core/ListFileLock.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {
// A writer holds the lock for one read and one rename; older locks are stale.
constexpr int kStaleAfterMs = 30000;
// Tried again at this short, even pace: QLockFile's own wait doubles its
// pauses, so a writer could wait seconds for a lock that was free after
// milliseconds.
constexpr int kRetryMs = 5;
} // namespace

ListFileLock::ListFileLock(const QString& listPath, int waitMs) : lock_(listPath + QStringLiteral(".lock"))
{
    lock_.setStaleLockTime(kStaleAfterMs);
    const QDeadlineTimer deadline(waitMs);
    while (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return;
        QThread::msleep(kRetryMs);
    }
}
