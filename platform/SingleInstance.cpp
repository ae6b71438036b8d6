#include "platform/SingleInstance.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString instanceLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/tunelark.lock");
    return QStringLiteral("/tmp/tunelark-%1.lock").arg(::getuid());
}

bool acquireInstanceLock()
{
    // O_NOFOLLOW: in /tmp another user could plant a link in our name.
    // O_CLOEXEC: player programs started later must not inherit the lock.
    const QByteArray path = instanceLockPath().toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return true; // fd stays open on purpose: closing it would release the lock
    const bool heldByOther = errno == EWOULDBLOCK;
    ::close(fd);
    return !heldByOther;
}
