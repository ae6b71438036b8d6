#include "settings/Autostart.h"

#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString autostartEntryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/tunelark.desktop");
}

bool autostartEntryExists()
{
    return QFileInfo(autostartEntryPath()).isFile();
}

QByteArray autostartEntry(const QString& executable)
{
    // Exec quoting of the desktop entry format: the path in double quotes,
    // with backslash before ", `, $ and \ .
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tunelark\n"
                                         "Comment=Internet radio stations from your system tray\n"
                                         "Exec=\"%1\"\n"
                                         "Icon=tunelark\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(quoted);
    return entry.toUtf8();
}

bool setAutostart(bool enabled, const QString& executable)
{
    const QString path = autostartEntryPath();
    if (!enabled)
        return !QFileInfo::exists(path) || QFile::remove(path);
    const QByteArray entry = autostartEntry(executable);
    if (readWholeFile(path, kSettingsFileLimit).bytes == entry)
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileAtomically(path, entry);
}
