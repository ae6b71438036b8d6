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
    if (file_.write(static_cast<const char*>(data), length) == length && file_.flush())
        return true;
    lastError_ = file_.errorString();
    return false;
}

bool clsFileIo::CloseFile()
{
    if (!file_.isOpen())
        return false;
    file_.flush();
    file_.close();
    return true;
}
