#include "handoff/FavoritesSender.h"

#include "core/FavoritesExchange.h"
#include "handoff/HandoffBus.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kExport = QStringLiteral("--export-favorites");
const QString kImport = QStringLiteral("--import-favorites");
// A writer holds the lock for one read and one rename.
constexpr int kLockWaitMs = 10000;

QString shippedFavorites()
{
    return installationFolderPath() + QStringLiteral("/data/favs.dat");
}

QString outcomeLine(ExchangeOutcome outcome, const QString& file, const QString& list)
{
    switch (outcome) {
    case ExchangeOutcome::UnknownFormat:
        return QStringLiteral("%1: the name must end in .m3u, .pls or .xspf; nothing was written.").arg(file);
    case ExchangeOutcome::SourceUnreadable:
        return QStringLiteral("cannot read %1 (no plain file of at most 64 MB); nothing was imported.").arg(file);
    case ExchangeOutcome::NoPlaylist:
        return QStringLiteral("%1 is no M3U, PLS or XSPF playlist; nothing was imported.").arg(file);
    case ExchangeOutcome::ListBusy:
        return QStringLiteral("favs.dat is locked by another writer; nothing was imported.");
    case ExchangeOutcome::ListUnreadable:
        return QStringLiteral("cannot read %1; nothing was changed.").arg(list);
    case ExchangeOutcome::WriteFailed:
        return QStringLiteral("cannot write %1; nothing was changed.").arg(file);
    case ExchangeOutcome::Done:
        break;
    }
    return {};
}

SenderResult exportCommand(const QString& file, const QString& list, const QDBusConnection& bus)
{
    // A running Tunelark first writes the favorites its menu has gained.
    const bool missed = notifyRunningProgram(bus, nullptr, kFavoritesWanted) == NotifyOutcome::Failed;
    bool readable = true;
    const std::vector<Station> favorites = favoritesOfFile(list, shippedFavorites(), &readable);
    if (!readable)
        return {false, outcomeLine(ExchangeOutcome::ListUnreadable, file, list)};
    const ExchangeOutcome outcome = exportFavorites(favorites, file);
    if (outcome != ExchangeOutcome::Done)
        return {false, outcomeLine(outcome, file, list)};
    QString line = QStringLiteral("exported %1 favorites to %2.").arg(favorites.size()).arg(file);
    if (missed)
        line += QStringLiteral(" Tunelark did not answer; favorites it added in this session may be missing.");
    return {true, line};
}

SenderResult importCommand(const QString& file, const QString& dataFolder, const QDBusConnection& bus)
{
    const QString list = dataFolder + QStringLiteral("/favs.dat");
    if (!QDir().mkpath(dataFolder))
        return {false, QStringLiteral("cannot create the folder %1.").arg(dataFolder)};
    const ImportResult imported = importFavorites(file, list, shippedFavorites(), {}, kLockWaitMs);
    if (imported.outcome != ExchangeOutcome::Done)
        return {false, outcomeLine(imported.outcome, imported.outcome == ExchangeOutcome::WriteFailed ? list : file, list)};
    QString line = importCountsLine(imported.counts);
    if (imported.counts.added > 0) {
        switch (notifyRunningProgram(bus, nullptr, kFavoritesChanged)) {
        case NotifyOutcome::Notified:
            line += QStringLiteral(" Tunelark shows them now.");
            break;
        case NotifyOutcome::NotRunning:
            break;
        case NotifyOutcome::Failed:
            line += QStringLiteral(" Tunelark did not take the notification; it shows them at its next start.");
            break;
        }
    }
    return {true, line};
}
} // namespace

QString importCountsLine(const ImportCounts& counts)
{
    QString line = QStringLiteral("imported %1 favorites; %2 already there; %3 not imported: no http or https address")
                       .arg(counts.added)
                       .arg(counts.alreadyThere)
                       .arg(counts.notWeb);
    if (counts.beyondLimit > 0)
        line += QStringLiteral("; %1 beyond the %2 favorites a list holds").arg(counts.beyondLimit).arg(kMaxFavorites);
    return line + u'.';
}

bool isFavoritesCommand(const QStringList& arguments)
{
    return !arguments.isEmpty() && (arguments.first() == kExport || arguments.first() == kImport);
}

SenderResult runFavoritesCommand(const QStringList& arguments, const QString& userDataFolder,
                                 const QDBusConnection& bus)
{
    if (arguments.size() != 2 || arguments[1].isEmpty())
        return {false, QStringLiteral("usage: tunelark %1 FILE").arg(arguments.first())};
    const QString file = QFileInfo(arguments[1]).absoluteFilePath();
    if (arguments.first() == kExport)
        return exportCommand(file, userDataFolder + QStringLiteral("/favs.dat"), bus);
    return importCommand(file, userDataFolder, bus);
}
