#include "about/AboutLinks.h"

#include "core/SiteConfig.h"

#include <QUrl>

namespace {
// A base address from site.cfg: http(s) only, without trailing slashes.
QString baseAddress(const SiteConfig& config, const char* key, const QString& fallback)
{
    QString value = config.values.value(QLatin1String(key));
    while (value.endsWith(u'/'))
        value.chop(1);
    const bool web = value.startsWith(QStringLiteral("http://")) || value.startsWith(QStringLiteral("https://"));
    return web ? value : fallback;
}

// The address as a URL takes it: the desktop's opener refuses raw blanks.
QString asUrl(const QString& address)
{
    return QUrl(address, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
}
} // namespace

AboutLinks AboutLinks::fromSiteConfig(const SiteConfig& config)
{
    AboutLinks links;
    links.directoryHome = baseAddress(config, "directory_home", config.directory);
    links.audioHome = baseAddress(config, "audio_home", QStringLiteral("https://audio.tunelark.org"));
    links.makerHome = baseAddress(config, "maker_home", QStringLiteral("https://www.velquor.org"));
    links.donateBase = baseAddress(config, "donate_base", QStringLiteral("https://pay.velquor.org"));
    links.updateBase = baseAddress(config, "update_base", links.makerHome);
    const QString account = config.values.value(QStringLiteral("donate_account"));
    const bool usable = !account.isEmpty() && !account.contains(u' ') && !account.contains(u'&');
    links.donateAccount = usable ? account : QStringLiteral("donate@velquor.org");
    return links;
}

QString AboutLinks::donationAddress() const
{
    return asUrl(donateBase + QStringLiteral("/cgi-bin/webscr?cmd=_xclick&business=") + donateAccount
                 + QStringLiteral("&item_name=VEK Donation&no_note=1&currency_code=EUR&tax=0&bn=PP-DonationsBF"));
}

QString AboutLinks::updateAddress(const QString& version) const
{
    return asUrl(updateBase + QStringLiteral("/update2.php?file=vek&version=") + version);
}
