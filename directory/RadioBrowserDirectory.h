#pragma once
// The community radio-browser service as the station directory: a genre is a
// tag query, "Top 25 Streams" the most played stations, a search a name
// search, all in JSON. The first query of a run picks one of the service's
// mirrors from its server list; starting a station counts a click there.

#include <QHash>
#include <QString>
#include <memory>

#include "directory/ClickCounter.h"
#include "directory/DirectorySource.h"

class Downloader;

class RadioBrowserDirectory : public DirectorySource {
public:
    RadioBrowserDirectory(QString baseAddress, Downloader& download, std::unique_ptr<ClickCounter> clicks);

    QString queryUrl(const DirectoryQuery& query) override;
    StationListing readListing(const QByteArray& answer, int from) override;
    void queryFailed() override;
    void listingStored(const QString& cachePath, const StationListing& listing) override;
    void stationStarted(const QString& address) override;

    // The address of the query at base (pure).
    static QString buildQueryUrl(const QString& base, const DirectoryQuery& query);
    // The service's tag for a genre key; empty for the most played ("TopTen").
    static QString tagOfGenre(const QString& key);
    // A mirror of base named in a /json/servers answer, chosen by pick among
    // the usable names; empty when none is usable.
    static QString mirrorOf(const QString& base, const QByteArray& servers, quint32 pick);

private:
    QString serviceBase();
    void readIdFiles();

    QString baseAddress_;
    Downloader& download_;
    std::unique_ptr<ClickCounter> clicks_;
    QString mirror_;
    bool mirrorAsked_ = false;
    int limit_ = -1;      // of the last query
    int bitrateMax_ = -1; // of the last query
    QHash<QString, QString> idByAddress_;
    bool idFilesRead_ = false;
};
