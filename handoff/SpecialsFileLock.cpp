#include "handoff/SpecialsFileLock.h"

namespace {
// A writer holds the lock for one read and one rename; older locks are stale.
constexpr int kStaleAfterMs = 30000;
} // namespace

SpecialsFileLock::SpecialsFileLock(const QString& userDataFolder, int waitMs)
    : lock_(userDataFolder + QStringLiteral("/special.dat.lock"))
{
    lock_.setStaleLockTime(kStaleAfterMs);
    lock_.tryLock(waitMs);
}
