#pragma once
// The service's ids of the stations in the genre caches, kept in a file
// beside each cache (id, address and title per line): a cache line holds only
// title and address, and several stations often share one address.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/Station.h"

class StationIds {
public:
    // Writes the ids of the listing just stored at cachePath beside it;
    // ids[i] belongs to stations[i], an empty one is none.
    void store(const QString& cachePath, const std::vector<Station>& stations, const QStringList& ids);
    // The ids of the stations read back from the cache file at cachePath, in
    // their order; empty where none is known.
    QStringList storedFor(const QString& cachePath, const std::vector<Station>& stations);
    // The id of an entry known only by its address and caption (a favorite, an
    // own entry): the one station known at that address, else the one whose
    // title gives the caption; empty when that is not clear.
    QString idOf(const QString& address, const QString& caption);

private:
    using IdsOfAddress = QHash<QString, QHash<QString, QString>>; // address, then id to title

    static IdsOfAddress readFile(const QString& path);
    void remember(const IdsOfAddress& ids);
    void readAllFiles();

    IdsOfAddress known_;
    bool allFilesRead_ = false;
};
