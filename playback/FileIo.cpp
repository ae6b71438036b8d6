#include "playback/FileIo.h"

#include "playback/Recorder.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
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
    file_.setFileName(path);
    if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        lastError_ = file_.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool clsFileIo::WriteBytes(const void* data, qint64 length)
{
    if (!file_.isOpen() || length < 0)
        return false;
    // Straight to the descriptor: nothing waits in a buffer, and a failure
    // keeps the system's own reason (a full disk says so).
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = ::write(file_.handle(), at, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            lastError_ = qt_error_string(written < 0 ? errno : EIO);
            return false;
        }
        at += written;
        length -= written;
    }
    return true;
}

bool clsFileIo::CloseFile()
{
    if (!file_.isOpen())
        return false;
    file_.flush();
    file_.close();
    return true;
}
