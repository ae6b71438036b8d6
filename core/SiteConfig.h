#pragma once
// Settings of the build: compiled-in defaults, overridden by key=value lines
// of an optional site.cfg in the installation folder. Unknown keys are kept
// but not used here.

#include <QHash>
#include <QString>

// The largest page or playlist a download takes, decoded.
inline constexpr qint64 kDefaultMaxDownloadBytes = 32 * 1024 * 1024;

struct SiteConfig {
    // Base address of the station directory: scheme and host, optional port,
    // no trailing slash.
    QString directory = QStringLiteral("https://directory.tunelark.org");
    // Seconds before a page or playlist download counts as timed out.
    int timeoutSeconds = 20;
    // The largest page or playlist taken, in bytes ("maxdownload" may raise it).
    qint64 maxDownloadBytes = kDefaultMaxDownloadBytes;

    QHash<QString, QString> values; // every key=value line of site.cfg

    // Defaults, then site.cfg of the folder when it exists.
    static SiteConfig load(const QString& installationFolder);
};

// The configuration in force; the start routine loads it.
SiteConfig& siteConfig();
