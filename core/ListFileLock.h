#pragma once
// The lock every writer of a list file that other processes also write
// (favs.dat, special.dat) holds while it reads the file and replaces it: the
// sender commands, the settings dialog and the shutdown's writers. It lives
// beside the file ("special.dat.lock"); a lock left by a writer that died
// is taken over.

#include <QLockFile>
#include <QString>

class ListFileLock {
public:
    // Waits up to waitMs for the lock of the list file at listPath.
    explicit ListFileLock(const QString& listPath, int waitMs = 10000);
    bool isLocked() const { return lock_.isLocked(); }

private:
    QLockFile lock_;
};
