#pragma once
// favs.dat and the favorites submenu: element 0 "Add Actual Selection",
// element 1 "Organize Favorites", element 2 a separator, the favorites from
// element 3 on (Caption = name, Tag = playlist address).

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Station.h"

class MenuModel;

inline constexpr int kFirstFavorite = 3;

// Appends the favorites of the file after the menu's last element. A line
// counts when it has exactly two non-empty parts; captions are not shortened.
void ladefavs(MenuModel& menu, const QString& path);

// The favorites of the menu, elements 3 and up.
std::vector<Station> favoriteEntries(const MenuModel& menu);

// Replaces the favorites of the menu by entries.
void replaceFavorites(MenuModel& menu, const std::vector<Station>& entries);
