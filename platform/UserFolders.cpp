#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString configHomeFolder()
{
    // Relative values are invalid by the XDG rules and are ignored.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    QString folder = !configured.isEmpty() && QFileInfo(configured).isAbsolute()
        ? configured
        : QDir::homePath() + QStringLiteral("/.config");
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString makerFolder()
{
    return configHomeFolder() + QStringLiteral("/velquor");
}

QString userFolderPath()
{
    return makerFolder() + QStringLiteral("/vek");
}

QString installationFolderPath()
{
    return QCoreApplication::applicationDirPath();
}

bool createUserFolders()
{
    // mkpath also makes a missing ~/.config on a fresh account.
    return QDir().mkpath(userFolderPath() + QStringLiteral("/data"));
}
