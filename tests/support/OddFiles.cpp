#include "tests/support/OddFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 kHugeSize = 200LL * 1024 * 1024;
const char* const kEndlessDevice = "/dev/zero";
} // namespace

const std::vector<OddFile>& allOddFiles()
{
    static const std::vector<OddFile> kinds{OddFile::Fifo, OddFile::EndlessDevice, OddFile::Huge, OddFile::Folder};
    return kinds;
}

const char* oddFileName(OddFile kind)
{
    switch (kind) {
    case OddFile::Fifo:
        return "FIFO";
    case OddFile::EndlessDevice:
        return "link to /dev/zero";
    case OddFile::Huge:
        return "huge file";
    case OddFile::Folder:
        return "folder";
    }
    return "?";
}

bool makeOddFile(const QString& path, OddFile kind)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case OddFile::EndlessDevice:
        return ::symlink(kEndlessDevice, name.constData()) == 0;
    case OddFile::Huge: {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, kHugeSize) == 0;
        if (fd >= 0)
            ::close(fd);
        return sized;
    }
    case OddFile::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

bool isOddFileAsMade(const QString& path, OddFile kind)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return false;
    switch (kind) {
    case OddFile::Fifo:
        return S_ISFIFO(info.st_mode);
    case OddFile::EndlessDevice:
        return S_ISLNK(info.st_mode) && QFile::symLinkTarget(path) == QLatin1String(kEndlessDevice);
    case OddFile::Huge:
        return S_ISREG(info.st_mode) && info.st_size == kHugeSize;
    case OddFile::Folder:
        return S_ISDIR(info.st_mode);
    }
    return false;
}
