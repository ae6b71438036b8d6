#pragma once
// Where a genre's station list comes from: the address of a query, and the
// stations read out of its answer. The directory client does the download,
// the submenu and the cache file the same way for every source.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/Station.h"

class Downloader;
struct SiteConfig;

// One query as the menus ask it.
struct DirectoryQuery {
    QString key;          // genre key; "search" carries searchTerm instead
    bool bySearch = false; // the key goes out as a search term
    QString searchTerm;
    int bandwidthIndex = 0;
    QString maxentry;     // stations asked for, as the settings hold it
};

// What a vote for a station came to.
struct VoteAnswer {
    enum class Kind { NotTaken, UnknownStation, NoAnswer, Answered };
    Kind kind = Kind::NotTaken;
    bool ok = false;  // the service counted it
    QString message;  // the service's own words (Answered)
};

struct StationListing {
    // Where the first station of the answer begins (from 1); 0 when the answer
    // lists none, which makes the callers try their fallback query.
    int firstMarkerPos = 0;
    std::vector<Station> stations; // title and address; the client makes the captions
    QStringList ids;               // the source's id of each station, where it has one
    QStringList logos;             // the address of each station's logo, where the source names one
};

class DirectorySource {
public:
    virtual ~DirectorySource() = default;

    // The address to download for the query; may fetch what it needs first.
    virtual QString queryUrl(const DirectoryQuery& query) = 0;
    // The stations of an answer, read from position from (counting from 1).
    virtual StationListing readListing(const QByteArray& answer, int from) = 0;
    // The download of the last query address failed. True when the source has
    // another address for the same query, which queryUrl then gives.
    virtual bool queryFailed() { return false; }
    // The listing went into the cache file at cachePath.
    virtual void listingStored(const QString& cachePath, const StationListing& listing)
    {
        (void)cachePath;
        (void)listing;
    }
    // The source's ids of the stations read back from the cache file at
    // cachePath, in their order; empty where none is known.
    virtual QStringList storedIds(const QString& cachePath, const std::vector<Station>& stations)
    {
        (void)cachePath;
        (void)stations;
        return {};
    }
    // The user started a station: id is the source's id of the entry clicked
    // when a listing of this source filled its menu, else empty; caption is
    // what the entry showed.
    virtual void stationStarted(const QString& id, const QString& address, const QString& caption)
    {
        (void)id;
        (void)address;
        (void)caption;
    }
    // True for a source that takes votes for its stations.
    virtual bool takesVotes() const { return false; }
    // A vote for the station started last, sent now (the user asked for it).
    virtual VoteAnswer voteForStartedStation() { return {}; }
};

// The source site.cfg asks for.
std::unique_ptr<DirectorySource> makeDirectorySource(const SiteConfig& config, Downloader& download);
