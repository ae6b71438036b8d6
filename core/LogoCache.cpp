#include "core/LogoCache.h"

#include "core/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

LogoCache::LogoCache(QString folder, qint64 maxTotalBytes) : folder_(std::move(folder)), maxTotalBytes_(maxTotalBytes)
{
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("*.png")}, QDir::Files))
        names_.insert(name);
}

QString LogoCache::defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/tunelark/logos");
}

QString LogoCache::fileName(const QString& address)
{
    return QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex())
        + QStringLiteral(".png");
}

QString LogoCache::fileFor(const QString& address) const
{
    if (address.isEmpty() || names_.isEmpty())
        return {};
    const QString name = fileName(address);
    return names_.contains(name) ? folder_ + u'/' + name : QString();
}

bool LogoCache::store(const QString& address, const QByteArray& png)
{
    if (png.isEmpty() || png.size() > kMaxFileBytes || !QDir().mkpath(folder_))
        return false;
    const QString name = fileName(address);
    if (!writeFileAtomically(folder_ + u'/' + name, png))
        return false;
    names_.insert(name);
    dropOldest();
    return names_.contains(name);
}

void LogoCache::dropOldest()
{
    QFileInfoList files = QDir(folder_).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    for (const QFileInfo& file : files) {
        if (total <= maxTotalBytes_)
            break;
        if (QFile::remove(file.filePath())) {
            total -= file.size();
            names_.remove(file.fileName());
        }
    }
}
