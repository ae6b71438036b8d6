#include "core/FileOps.h"

#include <QFileInfo>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !GetFileName(path).startsWith(u'.');
}

QString RPP(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString GetFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}
