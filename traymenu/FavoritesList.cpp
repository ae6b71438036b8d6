#include "traymenu/FavoritesList.h"

#include "core/ListLine.h"
#include "core/TextFile.h"
#include "platform/MenuArray.h"

#include <QFile>

void ladefavs(MenuArray& menu, const QString& path)
{
    QString name;
    QString address;
    for (const QString& line : readListFile(path).value_or(QStringList())) {
        if (splitTwoFieldLine(line, &name, &address))
            menu.append(name, address);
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
