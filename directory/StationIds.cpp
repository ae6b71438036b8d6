#include "directory/StationIds.h"

#include <QDir>

#include "core/Globals.h"
#include "core/ListLine.h"
#include "core/TextFile.h"

namespace {
const QString kIdFileSuffix = QStringLiteral(".ids");

QString idFilePath(const QString& cachePath)
{
    QString path = cachePath;
    if (path.endsWith(QStringLiteral(".dat")))
        path.chop(4);
    return path + kIdFileSuffix;
}

// The id of the station of that title among the ids of one address.
QString idWithTitle(const QHash<QString, QString>& titleOfId, const QString& title, bool shortened)
{
    QString found;
    for (const auto& [id, stationTitle] : titleOfId.asKeyValueRange()) {
        const QString caption = shortened ? shortenCaption(stationTitle, globals().maxchar) : stationTitle;
        if (caption != title)
            continue;
        if (!found.isEmpty())
            return {}; // two stations of that address and title: either may be meant
        found = id;
    }
    return found;
}
} // namespace

void StationIds::store(const QString& cachePath, const std::vector<Station>& stations, const QStringList& ids)
{
    QStringList lines;
    IdsOfAddress stored;
    for (size_t i = 0; i < stations.size() && i < static_cast<size_t>(ids.size()); ++i) {
        const QString& id = ids.at(static_cast<qsizetype>(i));
        const Station& station = stations[i];
        if (id.isEmpty())
            continue;
        if (const std::optional<QString> line = makeListLine(id, station.address)) {
            lines.append(*line + kListFieldSeparator + listCaption(station.title));
            stored[station.address].insert(id, station.title);
        }
    }
    remember(stored);
    writeTextLines(idFilePath(cachePath), lines);
}

QStringList StationIds::storedFor(const QString& cachePath, const std::vector<Station>& stations)
{
    const IdsOfAddress stored = readFile(idFilePath(cachePath));
    remember(stored);
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(stations.size()));
    for (const Station& station : stations) {
        const QHash<QString, QString> titleOfId = stored.value(station.address);
        // A file of an older run names no titles: one id per address is all it can tell.
        ids.append(titleOfId.size() == 1 ? titleOfId.keys().constFirst() : idWithTitle(titleOfId, station.title, false));
    }
    return ids;
}

QString StationIds::idOf(const QString& address, const QString& caption)
{
    if (!allFilesRead_)
        readAllFiles();
    const QHash<QString, QString> titleOfId = known_.value(address);
    if (titleOfId.size() == 1)
        return titleOfId.keys().constFirst();
    return idWithTitle(titleOfId, caption, true);
}

StationIds::IdsOfAddress StationIds::readFile(const QString& path)
{
    IdsOfAddress ids;
    for (const QString& line : readListFile(path).lines) {
        const QStringList fields = splitListLine(line);
        if ((fields.size() == 2 || fields.size() == 3) && !fields[0].isEmpty() && !fields[1].isEmpty())
            ids[fields[1]].insert(fields[0], fields.value(2));
    }
    return ids;
}

void StationIds::remember(const IdsOfAddress& ids)
{
    for (const auto& [address, titleOfId] : ids.asKeyValueRange()) {
        QHash<QString, QString>& known = known_[address];
        for (const auto& [id, title] : titleOfId.asKeyValueRange())
            known.insert(id, title);
    }
}

void StationIds::readAllFiles()
{
    allFilesRead_ = true;
    const QDir data(globals().dataFolder());
    for (const QString& name : data.entryList({QStringLiteral("*") + kIdFileSuffix}, QDir::Files))
        remember(readFile(data.filePath(name)));
}
