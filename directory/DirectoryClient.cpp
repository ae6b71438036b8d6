#include "directory/DirectoryClient.h"
#include "directory/StationLogos.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "core/Constants.h"
#include "core/DirectoryModels.h"
#include "core/GenreTable.h"
#include "core/Globals.h"
#include "core/ListLine.h"
#include "core/MenuModel.h"
#include "core/NestedLoops.h"
#include "core/TextFile.h"
#include "core/Texts.h"
#include "directory/PageDirectory.h"

namespace {
const QString kSearchKind = QStringLiteral("suche");
} // namespace

DirectoryClient::DirectoryClient(DirectoryHost& host, Downloader& download, const Texts& texts,
                                 const DirectoryModels& models, std::unique_ptr<DirectorySource> source)
    : host_(host), download_(download), texts_(texts), models_(models), source_(std::move(source))
{
    headOpened_ = QObject::connect(models_.mgenre, &MenuModel::opened, [this](int genre) { currentGenre_ = genre; });
}

DirectoryClient::DirectoryClient(DirectoryHost& host, Downloader& download, const Texts& texts,
                                 const DirectoryModels& models, const QString& baseAddress)
    : DirectoryClient(host, download, texts, models, std::make_unique<PageDirectory>(baseAddress))
{
}

DirectoryClient::~DirectoryClient()
{
    QObject::disconnect(headOpened_);
}

void DirectoryClient::commandClicked(MenuModel& menu)
{
    takeCheckedTag(menu);
    queryGenre(std::clamp(currentGenre_, 0, kGenreCount - 1), menu, 0);
}

void DirectoryClient::queryGenre(int genre, MenuModel& menu, int batchMode)
{
    currentGenre_ = genre;
    const QString key = models_.mgenre->tag(genre);
    queryDirectory(key, menu, batchMode, false);
    // A search is not asked again; nor is anything once the program ends.
    if (firstMarkerPos_ == 0 && key != kSearchTag && !isProgramEnding())
        queryDirectory(key, menu, batchMode, true);
}

void DirectoryClient::queryDirectory(const QString& key, MenuModel& menu, int batchMode, bool bySearch)
{
    firstMarkerPos_ = 1;
    const DirectoryQuery query{key, bySearch, searchTerm_, models_.bandwidthIndex(), models_.maxentry};
    QByteArray page;
    // A source with more than one address is told of each failure and may offer the next.
    for (;;) {
        queryUrl_ = source_->queryUrl(query);
        const DownloadResult result = download_.download(queryUrl_);
        page = result.body;
        if (result.state != 0)
            downloadState_.last = result.state;
        if (result.aborted)
            return; // the shutdown cut it short: nobody waits for a message
        if (!result.timedOut && downloadState_.last != Downloader::kStateFailed)
            break;
        if (!source_->queryFailed()) {
            host_.report(texts_[TextId::NotOnline]);
            return;
        }
    }
    menueinlesen(page, menu, batchMode, key);
}

QString DirectoryClient::cacheFilePath(int genre) const
{
    return globals().dataFolder() + u'/' + models_.mgenre->tag(genre) + QStringLiteral(".dat");
}

void DirectoryClient::menueinlesen(const QByteArray& page, MenuModel& menu, int batchMode, const QString& key)
{
    QDir().mkpath(globals().dataFolder());
    host_.setFormCaption(kLoadingCaption);

    StationListing listing = source_->readListing(page, 1);
    firstMarkerPos_ = listing.firstMarkerPos;

    // An answer whose every entry is unusable keeps the old list like one without any.
    if (!listing.stations.empty()) {
        for (Station& station : listing.stations)
            station.caption = shortenCaption(station.title, globals().maxchar);
        fillStationMenu(menu, listing.stations, listing.ids, key == kSearchTag);
        if (logos_) {
            for (size_t i = 0; i < listing.stations.size(); ++i)
                logos_->want(listing.stations[i].address, listing.logos.value(qsizetype(i)));
        }
        // Built in memory and renamed over the old file: never half a cache.
        const QString cachePath = cacheFilePath(currentGenre_);
        if (writeCache(cachePath, listing.stations))
            source_->listingStored(cachePath, listing);
    }

    if (batchMode != 1)
        restoreCheckMark(menu);
    host_.setFormCaption(QString::fromLatin1(kProductName));
}

void DirectoryClient::ladeoffline(MenuModel& menu, const QString& path, const QString& kind)
{
    menu.clearToFirst();
    itemCount_ = -1;
    const ListRead list = readListFile(path);
    std::vector<Station> stations;
    Station station;
    for (const QString& line : list.lines) {
        if (splitTwoFieldLine(line, &station.title, &station.address)) {
            station.caption = shortenCaption(station.title, globals().maxchar);
            stations.push_back(station);
        }
    }
    fillStationMenu(menu, stations, source_->storedIds(path, stations), kind == kSearchKind);
}

void DirectoryClient::fillStationMenu(MenuModel& menu, const std::vector<Station>& stations, const QStringList& ids,
                                      bool searchGenre)
{
    menu.clearToFirst();
    menu.setChecked(0, false);
    itemCount_ = -1;
    std::vector<ListedStation>& listed = listed_[&menu];
    listed.clear();
    listed.reserve(stations.size());
    for (size_t i = 0; i < stations.size(); ++i)
        listed.push_back({stations[i].address, ids.value(static_cast<qsizetype>(i))});
    for (const Station& station : stations) {
        if (++itemCount_ == 0) {
            menu.setCaption(0, station.caption);
            menu.setTag(0, station.address);
            menu.setVisible(0, true);
        } else {
            menu.append(station.caption, station.address);
        }
    }
    const QString commandCaption = texts_[searchGenre ? TextId::NewSearch : TextId::Reload];
    const QString commandTag = searchGenre ? kSearchTag : kReloadTag;
    if (stations.empty()) {
        // Nothing usable: the command item alone.
        menu.setCaption(0, commandCaption);
        menu.setTag(0, commandTag);
        menu.setVisible(0, true);
        return;
    }
    menu.append(kSeparatorCaption, kSeparatorCaption);
    menu.append(commandCaption, commandTag);
}

bool DirectoryClient::writeCache(const QString& path, const std::vector<Station>& stations)
{
    const bool written = writeListFile(path, stations);
    // One message when the disk fills up, not one for every genre of a reload.
    if (!written && !cacheWriteFailing_)
        host_.report(QStringLiteral("Tunelark could not save the station list %1.\n"
                                    "The menu shows the new stations until Tunelark ends.")
                         .arg(path));
    cacheWriteFailing_ = !written;
    return written;
}

void DirectoryClient::stationStarted(const MenuModel& menu, int index)
{
    const QString address = menu.tag(index);
    QString id;
    const auto listed = listed_.constFind(&menu);
    if (listed != listed_.cend() && index >= 0 && static_cast<size_t>(index) < listed->size()
        && (*listed)[static_cast<size_t>(index)].address == address)
        id = (*listed)[static_cast<size_t>(index)].id;
    source_->stationStarted(id, address, menu.caption(index));
}

void DirectoryClient::voteForStartedStation()
{
    host_.setWorkingIcon();
    const VoteAnswer answer = source_->voteForStartedStation();
    host_.setNormalIcon();
    switch (answer.kind) {
    case VoteAnswer::Kind::NotTaken:
        return;
    case VoteAnswer::Kind::UnknownStation:
        host_.report(texts_[TextId::VoteUnknownStation]);
        return;
    case VoteAnswer::Kind::NoAnswer:
        host_.report(texts_[TextId::VoteNoAnswer]);
        return;
    case VoteAnswer::Kind::Answered:
        break;
    }
    if (answer.message.isEmpty())
        host_.report(texts_[answer.ok ? TextId::VoteCounted : TextId::VoteNoAnswer]);
    else
        host_.report(answer.message);
}

void DirectoryClient::restoreCheckMark(MenuModel& menu) const
{
    for (int i = 0; i < menu.count(); ++i) {
        if (menu.tag(i) == lastCheckedTag_)
            menu.setChecked(i, true);
    }
}

void DirectoryClient::takeCheckedTag(MenuModel& menu)
{
    for (int i = 0; i < menu.count(); ++i) {
        if (menu.isChecked(i))
            lastCheckedTag_ = menu.tag(i);
        menu.setChecked(i, false);
    }
}
