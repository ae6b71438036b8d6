#include "traymenu/FavoritesList.h"

#include "core/ListLine.h"
#include "core/MenuModel.h"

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
