#include "core/KeptFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {
struct Kept {
    QMutex mutex;
    QSet<QString> paths;
    QStringList untold;
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

QString normalPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

void keepAsFound(const QString& path)
{
    const QString normal = normalPath(path);
    Kept& k = kept();
    const QMutexLocker lock(&k.mutex);
    if (k.paths.contains(normal))
        return;
    k.paths.insert(normal);
    k.untold.append(normal);
}

bool isKeptAsFound(const QString& path)
{
    Kept& k = kept();
    const QMutexLocker lock(&k.mutex);
    return !k.paths.isEmpty() && k.paths.contains(normalPath(path));
}

QString takeKeptFilesMessage()
{
    Kept& k = kept();
    const QMutexLocker lock(&k.mutex);
    if (k.untold.isEmpty())
        return {};
    const QString files = k.untold.join(QStringLiteral("\n"));
    k.untold.clear();
    return QStringLiteral("Tunelark could not read:\n%1\nThese files are left as they are; "
                          "changes to them are not saved in this session.")
        .arg(files);
}

void forgetKeptFiles()
{
    Kept& k = kept();
    const QMutexLocker lock(&k.mutex);
    k.paths.clear();
    k.untold.clear();
}
