#include "SmallVolume.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kFiller = QStringLiteral(".filler");
}

SmallVolume::SmallVolume(int kilobytes, Access access)
{
    if (::geteuid() != 0 || !dir_.isValid())
        return;
    const int rc = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=%1k,mode=0755%2").arg(kilobytes).arg(access == Access::ReadOnly ? ",ro" : ""),
                                      QStringLiteral("tunelark-test"), dir_.path()});
    mounted_ = rc == 0;
}

SmallVolume::~SmallVolume()
{
    if (mounted_)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
}

void SmallVolume::fill()
{
    const QByteArray path = filePath(kFiller).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last pages may still take a few bytes.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

void SmallVolume::unfill()
{
    QFile::remove(filePath(kFiller));
}
