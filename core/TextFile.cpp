#include "core/TextFile.h"

#include "core/KeptFiles.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor closed on every way out unless taken.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now; false when the close reports an error (a late write error).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The file a write replaces: the target of a link, so that a settings file
// kept elsewhere and linked in stays a link.
QByteArray replacedPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return QFile::encodeName(target);
    }
    return QFile::encodeName(path);
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A new temporary file beside target, created with the mode a new file gets
// (or the old file's mode); -1 when none could be made. Nothing but a
// regular file is ever replaced: a link to a device or a FIFO in the user's
// folder must not make the rename reach the device's folder.
int createTemporary(const QByteArray& target, QByteArray* name)
{
    static std::atomic<unsigned> counter{0};
    struct stat old {};
    const bool hasOld = ::stat(target.constData(), &old) == 0;
    if (hasOld && !S_ISREG(old.st_mode))
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.' + QByteArray::number(::getpid()) + '.' + QByteArray::number(counter++) + ".tmp";
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && hasOld)
            ::fchmod(fd, old.st_mode & 07777);
        return fd;
    }
    return -1;
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Calls take(line) for each line of text ended by CR LF, LF or CR; a final
// line end yields no empty last line.
template <typename Text, typename Take>
void forEachLine(const Text& text, Take take)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = text.at(i);
        if (!isLineEnd(c))
            continue;
        take(text.mid(start, i - start));
        if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        take(text.mid(start));
}

bool syncFolder(const QByteArray& folder)
{
    Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        return false;
    // File systems that cannot sync a folder say so with EINVAL; there is nothing to wait for.
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

} // namespace

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    forEachLine(text, [&](const QString& line) { lines.append(line); });
    return lines;
}

QStringList decodeLines(const QByteArray& bytes)
{
    // CR and LF are the same bytes in both encodings and never part of a
    // UTF-8 sequence, so the bytes can be split before they are decoded.
    QStringList lines;
    forEachLine(bytes, [&](const QByteArray& line) { lines.append(decodeText(line)); });
    return lines;
}

FileRead readWholeFile(const QString& path, qint64 limit)
{
    FileRead read;
    const QByteArray name = QFile::encodeName(path);
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.isOpen()) {
        read.status = (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
        return read;
    }
    struct stat info {};
    read.status = ReadStatus::Unreadable;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return read;
    read.bytes.reserve(qsizetype(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || read.bytes.size() + n > limit) { // an error, or a file that grew past the limit
            read.bytes = QByteArray();
            return read;
        }
        if (n == 0)
            break;
        read.bytes.append(buffer, n);
    }
    read.status = ReadStatus::Read;
    return read;
}

TextRead readTextFile(const QString& path, qint64 limit)
{
    FileRead file = readWholeFile(path, limit);
    return {file.status, file.status == ReadStatus::Read ? decodeLines(file.bytes) : QStringList()};
}

QStringList readTextLines(const QString& path, qint64 limit)
{
    return readTextFile(path, limit).lines;
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (isKeptAsFound(path))
        return true;
    const QByteArray target = replacedPath(path);
    QByteArray temporary;
    Descriptor fd(createTemporary(target, &temporary));
    if (!fd.isOpen())
        return false;
    const bool written = writeAll(fd.get(), bytes.constData(), bytes.size()) && ::fsync(fd.get()) == 0;
    if (!fd.close() || !written || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return syncFolder(folderOf(target));
}

QByteArray encodeTextLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool writeTextLines(const QString& path, const QStringList& lines)
{
    return writeFileAtomically(path, encodeTextLines(lines));
}

bool removeFile(const QString& path)
{
    if (isKeptAsFound(path))
        return true;
    const QByteArray name = QFile::encodeName(path);
    return ::unlink(name.constData()) == 0 || errno == ENOENT;
}
