#include "core/SiteConfig.h"

#include "core/TextFile.h"

SiteConfig& siteConfig()
{
    static SiteConfig instance;
    return instance;
}

SiteConfig SiteConfig::load(const QString& installationFolder)
{
    SiteConfig config;
    for (const QString& line : readTextLines(installationFolder + QStringLiteral("/site.cfg"))) {
        const QString trimmed = line.trimmed();
        const qsizetype eq = trimmed.indexOf(u'=');
        if (trimmed.startsWith(u'#') || eq <= 0)
            continue;
        config.values.insert(trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed());
    }
    QString directory = config.values.value(QStringLiteral("directory"));
    while (directory.endsWith(u'/'))
        directory.chop(1);
    if (directory.startsWith(QStringLiteral("http://")) || directory.startsWith(QStringLiteral("https://")))
        config.directory = directory;
    bool ok = false;
    const int timeout = config.values.value(QStringLiteral("timeout")).toInt(&ok);
    if (ok && timeout > 0)
        config.timeoutSeconds = timeout;
    const qint64 maxDownload = config.values.value(QStringLiteral("maxdownload")).toLongLong(&ok);
    if (ok && maxDownload > config.maxDownloadBytes)
        config.maxDownloadBytes = maxDownload;
    return config;
}
