#pragma once
// The community radio-browser service as the station directory: a genre is a
// tag query, "Top 25 Streams" the most played stations, a search a name
// search, all in JSON. The first query of a run finds the service's mirrors
// (its DNS records, else its server list) and asks them in a random order,
// passing over a mirror that does not answer, the base address last; starting
// a station counts a click where the last query was answered.

#include <QString>
#include <memory>

#include "directory/ClickCounter.h"
#include "directory/DirectorySource.h"
#include "directory/MirrorLookup.h"
#include "directory/StationIds.h"

class Downloader;

class RadioBrowserDirectory : public DirectorySource {
public:
    // Without a lookup the mirrors come from the server list alone.
    RadioBrowserDirectory(QString baseAddress, Downloader& download, std::unique_ptr<ClickCounter> clicks,
                          std::unique_ptr<MirrorLookup> lookup = nullptr);

    QString queryUrl(const DirectoryQuery& query) override;
    StationListing readListing(const QByteArray& answer, int from) override;
    bool queryFailed() override;
    void listingStored(const QString& cachePath, const StationListing& listing) override;
    QStringList storedIds(const QString& cachePath, const std::vector<Station>& stations) override;
    void stationStarted(const QString& id, const QString& address, const QString& caption) override;
    bool takesVotes() const override { return true; }
    VoteAnswer voteForStartedStation() override;

    // The answer of /json/vote: {"ok": ..., "message": ...}; NoAnswer for anything else.
    static VoteAnswer readVoteAnswer(const QByteArray& answer);

    // The address of the query at base (pure).
    static QString buildQueryUrl(const QString& base, const DirectoryQuery& query);
    // The service's tag for a genre key; empty for the most played ("TopTen").
    static QString tagOfGenre(const QString& key);
    // True for an address of a host in the service's own domain.
    static bool isServiceAddress(const QString& address);
    // The names of a /json/servers answer.
    static QStringList serverListNames(const QByteArray& servers);
    // The addresses of the usable mirror names ("host" or "host:port"), each
    // once, in the order given: only hosts of the service's own domain, unless
    // base itself is on this machine.
    static QStringList mirrorsOf(const QString& base, const QStringList& names);

private:
    QString serviceBase();
    void findMirrors();

    QString baseAddress_;
    Downloader& download_;
    std::unique_ptr<ClickCounter> clicks_;
    std::unique_ptr<MirrorLookup> lookup_;
    QStringList mirrors_; // untried or answering, the one in use first; the base follows them
    bool mirrorsFound_ = false;
    int limit_ = -1;      // of the last query
    int bitrateMax_ = -1; // of the last query
    StationIds ids_;
    QString startedId_; // of the station started last; empty when not known
};
