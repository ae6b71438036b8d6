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
    if (rc == 0)
        return LockOutcome::Acquired; // fd stays open on purpose: closing it would release the lock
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
