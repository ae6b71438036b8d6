#pragma once
// Settings of the build: compiled-in defaults, overridden by key=value lines
// of an optional site.cfg in the installation folder. Unknown keys are kept
// but not used here.

#include <QHash>
#include <QString>

// The largest page or playlist a download takes, decoded.
inline constexpr qint64 kDefaultMaxDownloadBytes = 32 * 1024 * 1024;

// Where the station lists come from: the community radio-browser service, or a
// directory web site whose pages are scraped.
enum class DirectoryApi { RadioBrowser, Page };

struct SiteConfig {
    // Base address of the station directory: scheme and host, optional port,
    // no trailing slash.
    QString directory = QStringLiteral("https://directory.tunelark.org");
    // Key directory_api ("radiobrowser" or "page"). Without it, a site.cfg
    // that names a directory keeps its pages, and any other installation gets
    // the radio-browser service.
    DirectoryApi directoryApi = DirectoryApi::RadioBrowser;
    // Key radiobrowser: base address of the radio-browser service, same form
    // as directory.
    QString radioBrowser = QStringLiteral("https://all.api.radio-browser.info");
    // Seconds before a page or playlist download counts as timed out.
    int timeoutSeconds = 20;
    // The largest page or playlist taken, in bytes ("maxdownload" may raise it).
    qint64 maxDownloadBytes = kDefaultMaxDownloadBytes;
    // Key recordmin: recordings of a title shorter than this many seconds
    // are removed when the title ends; 0 keeps them all.
    int recordMinSeconds = 0;
    // Key prerecord: while Record is off, this many seconds of the current
    // title are kept in memory, so that Record takes the song from its start;
    // 0 keeps none.
    int prerecordSeconds = 300;
    // Key logos: 0 fetches and shows no station logos.
    bool logos = true;
    // Key minute_ms: how long a minute of the sleep timer and the alarm is,
    // in milliseconds; tests shorten it. Their fades take half of one.
    int minuteMs = 60000;

    QHash<QString, QString> values; // every key=value line of site.cfg

    // Defaults, then site.cfg of the folder when it exists.
    static SiteConfig load(const QString& installationFolder);
};

// The configuration in force; the start routine loads it.
SiteConfig& siteConfig();
