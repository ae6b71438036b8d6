// Favorites to and from playlist files, and favs.dat changed by others.
#include "traymenu/Form1.h"

#include "core/FavoritesExchange.h"
#include "core/Texts.h"
#include "traymenu/EditFavs.h"
#include "traymenu/FavoritesList.h"

namespace {
// A writer holds the lock for one read and one rename.
constexpr int kImportLockWaitMs = 3000;
} // namespace

void Form1::showFavoritesFileNow()
{
    favorites_->showFileNow();
    if (editfavs_ && editfavs_->isVisible())
        editfavs_->refill(favoriteEntries(*menus.subfavs));
}

void Form1::exportFavoritesTo(const QString& path, const std::vector<Station>& rows)
{
    if (exportFavorites(rows, path) == ExchangeOutcome::Done)
        report(texts_[TextId::FavoritesExported].arg(QString::number(rows.size()), path));
    else
        report(texts_[TextId::FileNotWritten].arg(path));
}

void Form1::importFavoritesFrom(const QString& path)
{
    // The menu's own additions count as favorites already.
    const ImportResult imported = importFavorites(path, FavoritesFile::userFile(), FavoritesFile::shippedFile(),
                                                  favorites_->addresses(), kImportLockWaitMs);
    switch (imported.outcome) {
    case ExchangeOutcome::Done:
        break;
    case ExchangeOutcome::SourceUnreadable:
    case ExchangeOutcome::NoPlaylist:
    case ExchangeOutcome::UnknownFormat:
        report(texts_[TextId::NoReadablePlaylist].arg(path));
        return;
    case ExchangeOutcome::ListBusy:
    case ExchangeOutcome::ListUnreadable:
    case ExchangeOutcome::WriteFailed:
        report(texts_[TextId::FavoritesNotChanged]);
        return;
    }
    showFavoritesFileNow();
    const ImportCounts& counts = imported.counts;
    QString text = texts_[TextId::FavoritesImported].arg(
        QString::number(counts.added), QString::number(counts.alreadyThere), QString::number(counts.notWeb));
    if (counts.beyondLimit > 0)
        text += u' '
                + texts_[TextId::FavoritesBeyondLimit].arg(QString::number(counts.beyondLimit),
                                                          QString::number(kMaxFavorites));
    report(text);
}
