#include "traymenu/FavoritesList.h"

#include "core/Globals.h"
#include "core/ListLine.h"
#include "core/MenuModel.h"

#include <QSet>

#include <algorithm>

void ladefavs(MenuModel& menu, const QString& path)
{
    QString name;
    QString address;
    for (const QString& line : readListFile(path).lines) {
        if (splitTwoFieldLine(line, &name, &address))
            menu.append(name, address);
    }
}

std::vector<Station> favoriteEntries(const MenuModel& menu)
{
    // Favorites are shown with their whole names.
    std::vector<Station> entries;
    for (int i = kFirstFavorite; i < menu.count(); ++i)
        entries.push_back({menu.caption(i), menu.caption(i), menu.tag(i)});
    return entries;
}

void replaceFavorites(MenuModel& menu, const std::vector<Station>& entries)
{
    menu.truncate(kFirstFavorite);
    for (const Station& entry : entries)
        menu.append(entry.caption, entry.address);
}

QString FavoritesFile::userFile()
{
    return globals().dataFolder() + QStringLiteral("/favs.dat");
}

QString FavoritesFile::shippedFile()
{
    return globals().installationDataFolder() + QStringLiteral("/favs.dat");
}

FavoritesFile::FavoritesFile(MenuModel& menu) : menu_(menu) {}

void FavoritesFile::load(const QString& path)
{
    const std::vector<ListRow> rows = rowsOfLines(readListFile(path).lines, readFavoriteLine);
    for (const ListRow& row : rows)
        menu_.append(row.title, row.address);
    read_.insert(read_.end(), rows.begin(), rows.end());
}

ListEdits FavoritesFile::edits() const
{
    std::vector<ListRow> shown;
    for (const Station& entry : favoriteEntries(menu_))
        shown.push_back({entry.caption, entry.address, {}});
    return editsBetween(read_, shown);
}

void FavoritesFile::show(const std::vector<ListRow>& rows)
{
    std::vector<Station> entries;
    for (const ListRow& row : rows)
        entries.push_back({row.title, row.title, row.address});
    replaceFavorites(menu_, entries);
}

void FavoritesFile::showFileNow()
{
    const ListRead file = readListWithFallback(userFile(), shippedFile());
    if (file.status == ReadStatus::Unreadable)
        return;
    std::vector<ListRow> rows = rebaseEdits(file.lines, edits(), readFavoriteLine).rows;
    read_ = rowsOfLines(file.lines, readFavoriteLine);
    QSet<QString> inFile;
    for (const ListRow& row : read_)
        inFile.insert(row.address);
    std::erase_if(rows, [&](const ListRow& row) { return row.origin.isEmpty() && inFile.contains(row.address); });
    show(rows);
}

bool FavoritesFile::holdsAddress(const QString& address) const
{
    for (int i = kFirstFavorite; i < menu_.count(); ++i) {
        if (menu_.tag(i) == address)
            return true;
    }
    return false;
}

QStringList FavoritesFile::addresses() const
{
    QStringList list;
    for (int i = kFirstFavorite; i < menu_.count(); ++i)
        list.append(menu_.tag(i));
    return list;
}

void FavoritesFile::remove(const std::vector<Station>& gone)
{
    std::vector<Station> entries = favoriteEntries(menu_);
    size_t from = 0;
    for (const Station& entry : gone) {
        auto at = std::find(entries.begin() + std::ptrdiff_t(std::min(from, entries.size())), entries.end(), entry);
        if (at == entries.end())
            at = std::find(entries.begin(), entries.end(), entry);
        if (at == entries.end())
            continue;
        from = size_t(at - entries.begin());
        entries.erase(at);
    }
    replaceFavorites(menu_, entries);
}

bool FavoritesFile::write(int lockWaitMs)
{
    const MergeResult merged =
        mergeIntoListFile(userFile(), shippedFile(), edits(), readFavoriteLine, OtherLines::Drop, lockWaitMs);
    // A file that cannot be read is kept as it was found, and the user told so.
    if (merged.outcome == MergeOutcome::Unreadable)
        return true;
    if (merged.outcome != MergeOutcome::Written)
        return false;
    read_ = rowsOfLines(merged.lines, readFavoriteLine);
    show(read_);
    return true;
}
