#pragma once
// favs.dat to and from a playlist file (PlaylistExchange.h). An import is
// merged into favs.dat under its lock, the way every writer of the file does,
// and takes only web-radio addresses not yet among the favorites.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Station.h"

// More favorites than this make a menu nobody can use; an import stops there.
inline constexpr int kMaxFavorites = 5000;

enum class ExchangeOutcome {
    Done,
    UnknownFormat,    // export: the extension names no format
    SourceUnreadable, // import: missing, no regular file, or too large
    NoPlaylist,       // import: binary data or malformed XML
    ListBusy,         // the favorites lock was not free in time
    ListUnreadable,   // favs.dat exists but cannot be read; left alone
    WriteFailed,
};

struct ImportCounts {
    int added = 0;
    int alreadyThere = 0; // same address as a favorite (or an earlier entry of the file)
    int notWeb = 0;       // no http or https address (file://, other schemes, paths, junk)
    int beyondLimit = 0;  // left out at kMaxFavorites
};

struct ImportResult {
    ExchangeOutcome outcome = ExchangeOutcome::WriteFailed;
    ImportCounts counts;
};

// Writes the favorites to path as the playlist its extension names.
ExchangeOutcome exportFavorites(const std::vector<Station>& favorites, const QString& path);

// The favorites of favs.dat at listPath, or of fallback (the shipped one)
// while there is none; empty when it cannot be read (*readable false then).
std::vector<Station> favoritesOfFile(const QString& listPath, const QString& fallback, bool* readable = nullptr);

// Appends the new web addresses of the playlist at source to favs.dat at
// listPath (read from fallback while it does not exist), under its lock.
// knownAddresses count as favorites already (a running menu's own additions).
ImportResult importFavorites(const QString& source, const QString& listPath, const QString& fallback,
                             const QStringList& knownAddresses, int lockWaitMs);
