#pragma once
// The station directory client: has its source build a directory query,
// downloads the answer and reads it into a genre's station submenu and cache
// file (menueinlesen), and reads cache files back into submenus (ladeoffline).
// Captions are shortened to globals().maxchar; cache files live in
// globals().dataFolder(). Runs on the user-interface thread; a download blocks the caller while the
// event loop keeps handling window events.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "core/Station.h"
#include "directory/DirectoryHost.h"
#include "directory/DirectorySource.h"
#include "platform/Downloader.h"

struct DirectoryModels;
class MenuModel;
class Texts;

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

    // Query state shared with the click routine and the reload run.
    QString queryUrl;
    QByteArray pageText;
    int inetstate = 0;
    int parsePos = 1;
    int firstMarkerPos = 1;
    int itemCount = -1;
    int currentGenre = 0;      // chooses the cache file a scrape rewrites
    QString lastCheckedTag;    // a reload puts the check mark back on this Tag
    QString searchTerm;        // "-" after a cancelled search

    void queryDirectory(const QString& key, MenuModel& menu, int batchMode, bool bySearch);
    void menueinlesen(MenuModel& menu, int batchMode, const QString& key);
    void ladeoffline(MenuModel& menu, const QString& path, const QString& kind);

    // The station at index of menu (any menu) starts playing; the source may
    // want to know which entry it was.
    void stationStarted(const MenuModel& menu, int index);

    // Cache file of the genre: <data folder>/<Tag of its head>.dat.
    QString cacheFilePath(int genre) const;

private:
    // Stations, separator, command item; the command item alone when there is no station.
    // ids[i] is the source's id of stations[i], where it has one.
    void fillStationMenu(MenuModel& menu, const std::vector<Station>& stations, const QStringList& ids,
                         bool searchGenre);
    void restoreCheckMark(MenuModel& menu) const;
    // Rewrites a cache file; the user is told when the writes begin to fail.
    bool writeCache(const QString& path, const std::vector<Station>& stations);

    DirectoryHost& host_;
    Downloader& download_;
    const Texts& texts_;
    const DirectoryModels& models_;
    std::unique_ptr<DirectorySource> source_;
    bool cacheWriteFailing_ = false;
    // The entries of each station submenu as last filled, in menu order: one
    // address may be shared by several stations, the entry tells them apart.
    struct ListedStation {
        QString address;
        QString id;
    };
    QHash<const MenuModel*, std::vector<ListedStation>> listed_;
};
