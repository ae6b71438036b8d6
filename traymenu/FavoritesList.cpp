#include "traymenu/FavoritesList.h"

#include "app/ListLine.h"
#include "app/TextFile.h"
#include "platform/MenuArray.h"

#include <QFile>

QStringList listFileLines(const QString& path)
{
    QStringList lines;
    if (fileSize(path) < 2)
        return lines;
    for (const QString& line : readTextLines(path)) {
        if (line.size() > 1)
            lines.append(line);
    }
    return lines;
}

void ladefavs(MenuArray& menu, const QString& path)
{
    for (const QString& line : listFileLines(path)) {
        const QStringList parts = splitListLine(line);
        if (parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty())
            menu.append(parts[0], parts[1]);
    }
}

std::vector<StationEntry> favoriteEntries(const MenuArray& menu)
{
    std::vector<StationEntry> entries;
    for (int i = kFirstFavorite; i < menu.count(); ++i)
        entries.push_back({menu.caption(i), menu.tag(i)});
    return entries;
}

void replaceFavorites(MenuArray& menu, const std::vector<StationEntry>& entries)
{
    menu.truncate(kFirstFavorite);
    for (const StationEntry& entry : entries)
        menu.append(entry.caption, entry.tag);
}

bool writeListFile(const QString& path, const std::vector<StationEntry>& entries)
{
    if (entries.empty())
        return !QFile::exists(path) || QFile::remove(path);
    QStringList lines;
    for (const StationEntry& entry : entries)
        lines.append(joinListLine(entry.caption, entry.tag));
    return writeTextLines(path, lines);
}
