#include "directory/PageDirectory.h"

#include <QUrl>
#include <utility>

#include "core/Constants.h"
#include "core/GenreTable.h"
#include "core/ListLine.h"
#include "core/TextFile.h"
#include "directory/PageScanner.h"

namespace {
QString queryValue(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

PageDirectory::PageDirectory(QString baseAddress) : baseAddress_(std::move(baseAddress)) {}

QString PageDirectory::buildQueryUrl(const QString& base, const QString& key, bool bySearch,
                                     const QString& searchTerm, int bandwidthIndex, const QString& maxentry)
{
    const int bandwidth = bandwidthIndex >= 0 && bandwidthIndex < kBandwidthCount ? bandwidthIndex : 0;
    QString query;
    if (key == kSearchTag)
        query = QStringLiteral("?s=") + queryValue(searchTerm);
    else if (bySearch)
        query = QStringLiteral("?s=") + queryValue(key);
    else
        query = QStringLiteral("?sgenre=") + queryValue(key);
    return base + QStringLiteral("/directory/index.phtml") + query + QLatin1String(bitrateSuffixes[bandwidth])
           + QStringLiteral("&numresult=") + maxentry;
}

QString PageDirectory::queryUrl(const DirectoryQuery& query)
{
    return buildQueryUrl(baseAddress_, query.key, query.bySearch, query.searchTerm, query.bandwidthIndex,
                         query.maxentry);
}

StationListing PageDirectory::readListing(const QByteArray& answer, int from)
{
    const PageScan scan = scanStations(answer, from);
    StationListing listing;
    listing.firstMarkerPos = scan.firstMarkerPos;
    listing.stations.reserve(scan.stations.size());
    for (const ScannedStation& scanned : scan.stations) {
        QString address = baseAddress_ + decodeText(scanned.link);
        if (isListAddress(address))
            listing.stations.push_back(Station{{}, listCaption(decodeText(scanned.title)), std::move(address)});
    }
    return listing;
}
