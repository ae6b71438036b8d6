#pragma once
// The station directory client: has its source build a directory query,
// downloads the answer and reads it into a genre's station submenu and cache
// file (menueinlesen), and reads cache files back into submenus (ladeoffline).
// Captions are shortened to globals().maxchar; cache files live in
// globals().dataFolder(). Runs on the user-interface thread; a download blocks the caller while the
// event loop keeps handling window events.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "core/DownloadState.h"
#include "core/Station.h"
#include "directory/DirectoryHost.h"
#include "directory/DirectorySource.h"
#include "platform/Downloader.h"

struct DirectoryModels;
class MenuModel;
class Texts;

class StationLogos;

class DirectoryClient {
public:
    // texts: the menus' and messages' texts (txtReload, txtNewSearch, msgNotOnline);
    // models: the genre heads, bandwidth and maxentry the queries are built from.
    DirectoryClient(DirectoryHost& host, Downloader& download, const Texts& texts, const DirectoryModels& models,
                    std::unique_ptr<DirectorySource> source);
    // The page directory at baseAddress.
    DirectoryClient(DirectoryHost& host, Downloader& download, const Texts& texts, const DirectoryModels& models,
                    const QString& baseAddress);
    ~DirectoryClient();

    // A click on the command item ("Reload", "New Search") of menu, the station
    // submenu of the genre opened last: the menu is refilled from the directory
    // and the station checked in it is checked again where it comes back.
    void commandClicked(MenuModel& menu);
    // Refills menu, the station submenu of genre: the genre's query and, where
    // the answer holds no station at all, the same key once more as a search.
    // batchMode 1 (a reload run) leaves the check marks off.
    void queryGenre(int genre, MenuModel& menu, int batchMode);
    // One query: key as a genre, or as a search term (bySearch; the search
    // genre's key "search" sends searchTerm instead).
    void queryDirectory(const QString& key, MenuModel& menu, int batchMode, bool bySearch);
    // Reads a directory answer into menu and the current genre's cache file.
    void menueinlesen(const QByteArray& page, MenuModel& menu, int batchMode, const QString& key);
    void ladeoffline(MenuModel& menu, const QString& path, const QString& kind);
    // The logos the source names for the stations it lists go there (none: no logos).
    void setLogos(StationLogos* logos) { logos_ = logos; }

    // The genre whose head was opened last: a query rewrites its cache file.
    int currentGenre() const { return currentGenre_; }
    // The result of the last download, the directory's or a playlist's; a
    // failure ends a reload run.
    int inetState() const { return downloadState_.last; }
    void setInetState(int state) { downloadState_.last = state; }
    // The same state for the player, which writes its playlist downloads' result.
    DownloadState& downloadState() { return downloadState_; }
    // The term a search sends; "-" after a cancelled search.
    const QString& searchTerm() const { return searchTerm_; }
    void setSearchTerm(const QString& term) { searchTerm_ = term; }
    // The Tag a refill checks again: the item checked when it was asked for.
    const QString& lastCheckedTag() const { return lastCheckedTag_; }
    // The last query's address, its first playlist marker (from 1, 0 when the
    // answer had none) and the index of the last station read (-1: none).
    const QString& queryUrl() const { return queryUrl_; }
    int firstMarkerPos() const { return firstMarkerPos_; }
    int itemCount() const { return itemCount_; }

    // The station at index of menu (any menu) starts playing; the source may
    // want to know which entry it was.
    void stationStarted(const MenuModel& menu, int index);

    // The player offers "Vote for this station" when the source takes votes.
    bool takesVotes() const { return source_->takesVotes(); }
    // Votes for the station started last and tells the user the outcome.
    void voteForStartedStation();

    // Cache file of the genre: <data folder>/<Tag of its head>.dat.
    QString cacheFilePath(int genre) const;

private:
    // Stations, separator, command item; the command item alone when there is no station.
    // ids[i] is the source's id of stations[i], where it has one.
    void fillStationMenu(MenuModel& menu, const std::vector<Station>& stations, const QStringList& ids,
                         bool searchGenre);
    void restoreCheckMark(MenuModel& menu) const;
    // The Tag of the checked item is kept for the refill; all marks go.
    void takeCheckedTag(MenuModel& menu);
    // Rewrites a cache file; the user is told when the writes begin to fail.
    bool writeCache(const QString& path, const std::vector<Station>& stations);

    DirectoryHost& host_;
    Downloader& download_;
    const Texts& texts_;
    const DirectoryModels& models_;
    std::unique_ptr<DirectorySource> source_;
    StationLogos* logos_ = nullptr;
    QMetaObject::Connection headOpened_;
    QString queryUrl_;
    DownloadState downloadState_;
    int firstMarkerPos_ = 1;
    int itemCount_ = -1;
    int currentGenre_ = 0;
    QString lastCheckedTag_;
    QString searchTerm_;
    bool cacheWriteFailing_ = false;
    // The entries of each station submenu as last filled, in menu order: one
    // address may be shared by several stations, the entry tells them apart.
    struct ListedStation {
        QString address;
        QString id;
    };
    QHash<const MenuModel*, std::vector<ListedStation>> listed_;
};
