#include "core/SiteConfig.h"

#include "core/KeyValueFile.h"

SiteConfig& siteConfig()
{
    static SiteConfig instance;
    return instance;
}

namespace {
// The address without trailing slashes when it is a web address, else nothing.
QString webBaseAddress(QString address)
{
    while (address.endsWith(u'/'))
        address.chop(1);
    if (address.startsWith(QStringLiteral("http://")) || address.startsWith(QStringLiteral("https://")))
        return address;
    return {};
}
} // namespace

SiteConfig SiteConfig::load(const QString& installationFolder)
{
    SiteConfig config;
    config.values = readKeyValueFile(installationFolder + QStringLiteral("/site.cfg"));
    const QString directory = webBaseAddress(config.values.value(QStringLiteral("directory")));
    if (!directory.isEmpty())
        config.directory = directory;
    const QString radioBrowser = webBaseAddress(config.values.value(QStringLiteral("radiobrowser")));
    if (!radioBrowser.isEmpty())
        config.radioBrowser = radioBrowser;
    const QString api = config.values.value(QStringLiteral("directory_api")).toLower();
    if (api == u"page")
        config.directoryApi = DirectoryApi::Page;
    else if (api == u"radiobrowser")
        config.directoryApi = DirectoryApi::RadioBrowser;
    else if (!directory.isEmpty())
        config.directoryApi = DirectoryApi::Page;
    bool ok = false;
    const int timeout = config.values.value(QStringLiteral("timeout")).toInt(&ok);
    if (ok && timeout > 0)
        config.timeoutSeconds = timeout;
    const qint64 maxDownload = config.values.value(QStringLiteral("maxdownload")).toLongLong(&ok);
    if (ok && maxDownload > config.maxDownloadBytes)
        config.maxDownloadBytes = maxDownload;
    const int recordMin = config.values.value(QStringLiteral("recordmin")).toInt(&ok);
    if (ok && recordMin > 0)
        config.recordMinSeconds = recordMin;
    const int prerecord = config.values.value(QStringLiteral("prerecord")).toInt(&ok);
    if (ok && prerecord >= 0)
        config.prerecordSeconds = prerecord;
    config.logos = config.values.value(QStringLiteral("logos")).trimmed() != u"0";
    const int minute = config.values.value(QStringLiteral("minute_ms")).toInt(&ok);
    if (ok && minute > 0)
        config.minuteMs = minute;
    return config;
}
