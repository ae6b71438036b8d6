#include "core/FavoritesExchange.h"

#include "core/ListEdits.h"
#include "core/ListFileLock.h"
#include "core/PlaylistExchange.h"
#include "core/TextFile.h"

#include <QSet>

namespace {
// What the file holds for an import: a title for every entry (the address
// stands in for a missing one), or the reason there is nothing.
ExchangeOutcome readPlaylist(const QString& source, std::vector<PlaylistEntry>* entries)
{
    const FileRead file = readWholeFile(source, kListFileLimit);
    if (file.status != ReadStatus::Read)
        return ExchangeOutcome::SourceUnreadable;
    PlaylistParse parse = parsePlaylist(file.bytes);
    if (!parse.isPlaylist)
        return ExchangeOutcome::NoPlaylist;
    *entries = std::move(parse.entries);
    return ExchangeOutcome::Done;
}

QString titleOf(const PlaylistEntry& entry)
{
    const QString title = listCaption(entry.title).trimmed();
    return title.isEmpty() ? entry.location : title;
}
} // namespace

ExchangeOutcome exportFavorites(const std::vector<Station>& favorites, const QString& path)
{
    PlaylistFormat format = PlaylistFormat::M3u;
    if (!playlistFormatOfPath(path, &format))
        return ExchangeOutcome::UnknownFormat;
    std::vector<PlaylistEntry> entries;
    for (const Station& favorite : favorites)
        entries.push_back({favorite.title, favorite.address});
    return writeFileAtomically(path, playlistBytes(entries, format)) ? ExchangeOutcome::Done
                                                                       : ExchangeOutcome::WriteFailed;
}

std::vector<Station> favoritesOfFile(const QString& listPath, const QString& fallback, bool* readable)
{
    const ListRead file = readListWithFallback(listPath, fallback);
    if (readable)
        *readable = file.status != ReadStatus::Unreadable;
    std::vector<Station> favorites;
    for (const ListRow& row : rowsOfLines(file.lines, readFavoriteLine))
        favorites.push_back({row.title, row.title, row.address});
    return favorites;
}

ImportResult importFavorites(const QString& source, const QString& listPath, const QString& fallback,
                             const QStringList& knownAddresses, int lockWaitMs)
{
    ImportResult result;
    std::vector<PlaylistEntry> entries;
    result.outcome = readPlaylist(source, &entries);
    if (result.outcome != ExchangeOutcome::Done)
        return result;

    const ListFileLock lock(listPath, lockWaitMs);
    if (!lock.isLocked())
        return {ExchangeOutcome::ListBusy, {}};
    const ListRead file = readListWithFallback(listPath, fallback);
    if (file.status == ReadStatus::Unreadable)
        return {ExchangeOutcome::ListUnreadable, {}};

    const std::vector<ListRow> rows = rowsOfLines(file.lines, readFavoriteLine);
    QSet<QString> known(knownAddresses.begin(), knownAddresses.end());
    for (const ListRow& row : rows)
        known.insert(row.address);
    QStringList lines = file.lines;
    qsizetype favorites = known.size();
    ImportCounts& counts = result.counts;
    for (const PlaylistEntry& entry : entries) {
        const std::optional<QString> line = makeListLine(titleOf(entry), entry.location);
        if (!line)
            ++counts.notWeb;
        else if (known.contains(entry.location))
            ++counts.alreadyThere;
        else if (favorites >= kMaxFavorites)
            ++counts.beyondLimit;
        else {
            known.insert(entry.location);
            lines.append(*line);
            ++favorites;
            ++counts.added;
        }
    }
    if (counts.added > 0 && !writeTextLines(listPath, lines))
        result.outcome = ExchangeOutcome::WriteFailed;
    return result;
}
