#include "directory/RadioBrowserDirectory.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

#include "core/Constants.h"
#include "core/DirectoryModels.h"
#include "core/GenreTable.h"
#include "directory/RadioBrowserStations.h"
#include "platform/Downloader.h"

namespace {
const QString kTopTenKey = QStringLiteral("TopTen");
const QString kServiceDomain = QStringLiteral("radio-browser.info");
// Mirrors tried in a run before the base: the service runs a handful, and a
// list of thousands that do not answer must not hold a query for hours.
constexpr qsizetype kMostMirrors = 8;

// Genre key and the service's tag, in the order of the genre table.
constexpr std::array<std::pair<const char*, const char*>, kSearchGenre> kGenreTags = {{
    {"TopTen", ""},       {"Alternative", "alternative"}, {"Classical", "classical"}, {"Comedy", "comedy"},
    {"Country", "country"}, {"Dance", "dance"},           {"Funk", "funk"},           {"Jazz", "jazz"},
    {"Metal", "metal"},   {"Mixed", "variety"},           {"Pop", "pop"},             {"Rap", "rap"},
    {"RnB", "rnb"},       {"Rock", "rock"},               {"Talk", "talk"},           {"Techno", "techno"},
    {"80s", "80s"},       {"70s", "70s"},                 {"World", "world music"},
}};

QString queryValue(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// maxentry as a count, -1 when it is none.
int entryLimit(const QString& maxentry)
{
    bool ok = false;
    const int limit = maxentry.trimmed().toInt(&ok);
    return ok && limit > 0 ? limit : -1;
}

// A base on this machine (a test or a private copy of the service) may name
// mirrors anywhere; the public service's list names only its own hosts.
bool isLocalHost(const QString& host)
{
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

bool isServiceHost(const QString& host)
{
    const QString name = host.toLower();
    return name == kServiceDomain || name.endsWith(u'.' + kServiceDomain);
}
} // namespace

RadioBrowserDirectory::RadioBrowserDirectory(QString baseAddress, Downloader& download,
                                             std::unique_ptr<ClickCounter> clicks, std::unique_ptr<MirrorLookup> lookup)
    : baseAddress_(std::move(baseAddress)), download_(download), clicks_(std::move(clicks)), lookup_(std::move(lookup))
{
}

QString RadioBrowserDirectory::tagOfGenre(const QString& key)
{
    for (const auto& [genre, tag] : kGenreTags) {
        if (key == QLatin1String(genre))
            return QLatin1String(tag);
    }
    return key.toLower();
}

QString RadioBrowserDirectory::buildQueryUrl(const QString& base, const DirectoryQuery& query)
{
    const QString tail = QStringLiteral("bitrateMax=%1&limit=%2&order=clickcount&reverse=true&hidebroken=true")
                             .arg(bandwidthKbits(query.bandwidthIndex))
                             .arg(queryValue(query.maxentry));
    const QString search = base + QStringLiteral("/json/stations/search?");
    if (query.key == kSearchTag)
        return search + QStringLiteral("name=") + queryValue(query.searchTerm) + u'&' + tail;
    if (query.key == kTopTenKey)
        return query.bySearch ? search + tail : base + QStringLiteral("/json/stations/topclick/") + queryValue(query.maxentry);
    if (query.bySearch)
        return search + QStringLiteral("name=") + queryValue(query.key) + u'&' + tail;
    return search + QStringLiteral("tag=") + queryValue(tagOfGenre(query.key)) + QStringLiteral("&tagExact=true&")
           + tail;
}

bool RadioBrowserDirectory::isServiceAddress(const QString& address)
{
    return isServiceHost(QUrl(address).host());
}

QStringList RadioBrowserDirectory::serverListNames(const QByteArray& servers)
{
    QStringList names;
    for (const QJsonValue& server : QJsonDocument::fromJson(servers).array())
        names.append(server.toObject().value(QLatin1String("name")).toString());
    return names;
}

QStringList RadioBrowserDirectory::mirrorsOf(const QString& base, const QStringList& names)
{
    static const QRegularExpression hostName(
        QStringLiteral("^([A-Za-z0-9](?:[A-Za-z0-9.-]{0,252}))(?::([0-9]{1,5}))?$"));
    const QUrl baseUrl(base);
    const bool anyHost = isLocalHost(baseUrl.host());
    QSet<QString> seen;
    QStringList mirrors;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = hostName.match(name);
        if (!match.hasMatch() || seen.contains(name))
            continue;
        const QString port = match.captured(2);
        if ((!port.isEmpty() && (port.toInt() < 1 || port.toInt() > 65535))
            || !(anyHost || isServiceHost(match.captured(1))))
            continue;
        seen.insert(name);
        mirrors.append(baseUrl.scheme() + QStringLiteral("://") + name);
    }
    return mirrors;
}

void RadioBrowserDirectory::findMirrors()
{
    mirrorsFound_ = true;
    QStringList names = lookup_ ? lookup_->mirrors() : QStringList();
    // The service's advice to clients: the records first, the list only without them.
    if (mirrorsOf(baseAddress_, names).isEmpty()) {
        const DownloadResult servers = download_.download(baseAddress_ + QStringLiteral("/json/servers"));
        const bool answered = servers.state != Downloader::kStateFailed && !servers.timedOut && !servers.aborted;
        names = answered ? serverListNames(servers.body) : QStringList();
    }
    mirrors_ = mirrorsOf(baseAddress_, names);
    mirrors_.removeAll(baseAddress_);
    std::shuffle(mirrors_.begin(), mirrors_.end(), *QRandomGenerator::global());
    if (mirrors_.size() > kMostMirrors)
        mirrors_.resize(kMostMirrors);
}

QString RadioBrowserDirectory::serviceBase()
{
    if (!mirrorsFound_)
        findMirrors();
    return mirrors_.isEmpty() ? baseAddress_ : mirrors_.first();
}

QString RadioBrowserDirectory::queryUrl(const DirectoryQuery& query)
{
    limit_ = entryLimit(query.maxentry);
    bitrateMax_ = bandwidthKbits(query.bandwidthIndex);
    return buildQueryUrl(serviceBase(), query);
}

StationListing RadioBrowserDirectory::readListing(const QByteArray& answer, int from)
{
    (void)from; // an answer is read whole
    RadioBrowserAnswer read = readRadioBrowserStations(answer, limit_, bitrateMax_);
    StationListing listing;
    listing.stations.reserve(read.stations.size());
    listing.ids.reserve(static_cast<qsizetype>(read.stations.size()));
    for (RadioBrowserStation& station : read.stations) {
        listing.stations.push_back(Station{{}, std::move(station.name), std::move(station.address)});
        listing.ids.append(std::move(station.id));
        listing.logos.append(std::move(station.logo));
    }
    listing.firstMarkerPos = listing.stations.empty() ? 0 : 1;
    return listing;
}

bool RadioBrowserDirectory::queryFailed()
{
    if (!mirrors_.isEmpty()) {
        // That mirror is passed over for the rest of the run: the next one, else the base.
        mirrors_.removeFirst();
        return true;
    }
    // Even the base failed: the network may have been down, so the next query
    // looks for mirrors again.
    mirrorsFound_ = false;
    return false;
}

void RadioBrowserDirectory::listingStored(const QString& cachePath, const StationListing& listing)
{
    ids_.store(cachePath, listing.stations, listing.ids);
}

QStringList RadioBrowserDirectory::storedIds(const QString& cachePath, const std::vector<Station>& stations)
{
    return ids_.storedFor(cachePath, stations);
}

void RadioBrowserDirectory::stationStarted(const QString& id, const QString& address, const QString& caption)
{
    const QString station = id.isEmpty() ? ids_.idOf(address, caption) : id;
    startedId_ = station;
    if (!station.isEmpty() && clicks_)
        clicks_->count((mirrors_.isEmpty() ? baseAddress_ : mirrors_.first()) + QStringLiteral("/json/url/")
                       + queryValue(station));
}

VoteAnswer RadioBrowserDirectory::readVoteAnswer(const QByteArray& answer)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    const QJsonValue ok = document.object().value(QStringLiteral("ok"));
    if (!document.isObject() || !ok.isBool())
        return {VoteAnswer::Kind::NoAnswer, false, {}};
    // The service's message is one line for a box; a long one is cut.
    constexpr int kMessageChars = 300;
    const QString message =
        document.object().value(QStringLiteral("message")).toString().simplified().left(kMessageChars);
    return {VoteAnswer::Kind::Answered, ok.toBool(), message};
}

VoteAnswer RadioBrowserDirectory::voteForStartedStation()
{
    if (startedId_.isEmpty())
        return {VoteAnswer::Kind::UnknownStation, false, {}};
    const DownloadResult result = download_.download(serviceBase() + QStringLiteral("/json/vote/") + queryValue(startedId_));
    if (result.aborted || result.timedOut || result.state == Downloader::kStateFailed)
        return {VoteAnswer::Kind::NoAnswer, false, {}};
    return readVoteAnswer(result.body);
}
