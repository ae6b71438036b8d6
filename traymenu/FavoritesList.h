#pragma once
// favs.dat and the favorites submenu: element 0 "Add Actual Selection",
// element 1 "Organize Favorites", element 2 a separator, the favorites from
// element 3 on (Caption = name, Tag = playlist address).

#include <QString>
#include <QStringList>
#include <vector>

#include "core/ListEdits.h"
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

// The favorites submenu against favs.dat: what the menu shows is told apart
// from what was read (the menu is only appended to and cut), so that the
// writer applies the additions and removals to the file as it is then.
class FavoritesFile {
public:
    // favs.dat is written in the user's data folder; the installation's is
    // read while there is none there.
    explicit FavoritesFile(MenuModel& menu);

    // ladefavs, remembering what was read.
    void load(const QString& path);
    // The menu anew from the file as it is now, with its additions and
    // removals kept on top; an addition the file now holds too (same
    // address) is shown once. A file that cannot be read changes nothing.
    void showFileNow();
    // True when a favorite of the menu has that address.
    bool holdsAddress(const QString& address) const;
    // The addresses of the menu's favorites.
    QStringList addresses() const;
    // favs.dat of the user's folder and the installation's copy.
    static QString userFile();
    static QString shippedFile();
    // Removes the first favorites equal to gone (the organiser's removals);
    // the others, also those added meanwhile, stay.
    void remove(const std::vector<Station>& gone);
    // Writes the file as it is now with the menu's additions and removals
    // (every line a favorite), or deletes it when none is left; the menu then
    // shows what was written. False when it could not be done.
    bool write(int lockWaitMs);

private:
    ListEdits edits() const;
    void show(const std::vector<ListRow>& rows);

    MenuModel& menu_;
    std::vector<ListRow> read_; // the favorites as last read or written
};
