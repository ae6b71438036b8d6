#include "platform/SingleInstance.h"

#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString instanceLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/tunelark.lock");
    return QStringLiteral("/tmp/tunelark-%1.lock").arg(::getuid());
}

QString fallbackLockPath()
{
    return configHomeFolder() + QStringLiteral("/tunelark-%1.lock").arg(::getuid());
}

namespace {
// The lock file this process holds open; -1 while it holds none.
int heldLock = -1;
// A note is a line or two; more is no note of ours.
constexpr qsizetype kNoteLimit = 4096;

// The note in the lock file at path when it is a plain file of the user's own.
QByteArray noteAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray note;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_size <= kNoteLimit) {
        note.resize(kNoteLimit);
        const ssize_t n = ::pread(fd, note.data(), size_t(kNoteLimit), 0);
        note.resize(n > 0 ? qsizetype(n) : 0);
    }
    ::close(fd);
    return note;
}
} // namespace

bool recordInInstanceLock(const QByteArray& note)
{
    // In place: a new file renamed over the old one would not carry the lock.
    return heldLock >= 0 && note.size() <= kNoteLimit && ::ftruncate(heldLock, 0) == 0
           && ::pwrite(heldLock, note.constData(), size_t(note.size()), 0) == note.size();
}

QByteArray instanceLockNote()
{
    const QByteArray note = noteAt(instanceLockPath());
    return note.isEmpty() ? noteAt(fallbackLockPath()) : note;
}

LockOutcome lockFileAt(const QString& path)
{
    // O_NOFOLLOW: a planted link is not followed. O_CLOEXEC: player programs
    // started later must not inherit the lock.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return LockOutcome::Refused;
    struct stat info {};
    // Another user's file could be locked by that user, keeping us from starting.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return LockOutcome::Refused;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        if (heldLock < 0)
            heldLock = fd; // stays open on purpose: closing it would release the lock
        // A note left by an instance that crashed is no longer true.
        (void)::ftruncate(fd, 0);
        return LockOutcome::Acquired;
    }
    const bool heldByOther = errno == EWOULDBLOCK;
    ::close(fd);
    return heldByOther ? LockOutcome::HeldByOther : LockOutcome::Refused;
}

bool acquireInstanceLock()
{
    switch (lockFileAt(instanceLockPath())) {
    case LockOutcome::Acquired:
        return true;
    case LockOutcome::HeldByOther:
        return false;
    case LockOutcome::Refused:
        break;
    }
    QDir().mkpath(configHomeFolder());
    return lockFileAt(fallbackLockPath()) != LockOutcome::HeldByOther;
}
