#include "playback/FileIo.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool clsFileIo::OpenFile(const QString& path)
{
    CloseFile();
    nameTaken_ = false;
    lastError_.clear();
    // Only a new file: O_EXCL never follows a link planted under the name nor
    // truncates what is there, and O_NONBLOCK keeps a pipe from waiting for a reader.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        nameTaken_ = error == EEXIST;
        lastError_ = qt_error_string(error);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    path_ = path;
    return true;
}

bool clsFileIo::WriteBytes(const void* data, qint64 length)
{
    if (fd_ < 0 || length < 0)
        return false;
    const char* at = static_cast<const char*>(data);
    for (qint64 left = length; left > 0;) {
        const ssize_t written = ::write(fd_, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            lastError_ = qt_error_string(written < 0 ? errno : ENOSPC);
            return false;
        }
        at += written;
        left -= written;
    }
    // Writes to a removed file still succeed, into nothing anyone can open.
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && status.st_nlink == 0) {
        lastError_ = QStringLiteral("the file or its folder was removed");
        return false;
    }
    return true;
}

bool clsFileIo::CloseFile()
{
    if (fd_ < 0)
        return false;
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    return true;
}
