#pragma once
// The lock every writer of special.dat holds while it reads and replaces
// the file: senders appending an entry and the program's own rewrite at
// shutdown. It lives beside the file ("special.dat.lock"); a lock left by a
// writer that died is taken over.

#include <QLockFile>
#include <QString>

class SpecialsFileLock {
public:
    // Waits up to waitMs for the lock.
    explicit SpecialsFileLock(const QString& userDataFolder, int waitMs = 10000);
    bool isLocked() const { return lock_.isLocked(); }

private:
    QLockFile lock_;
};
