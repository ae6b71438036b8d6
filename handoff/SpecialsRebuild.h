#pragma once
// The rebuild of the "Own" submenu that a hand-off asks for: only the user
// folder's special.dat counts (a sender writes there), and head and
// separator are shown once a file was read.

#include <QString>

class SpecialsHost {
public:
    virtual ~SpecialsHost() = default;
    // Rebuilds the submenu from the file at path, as every reading does
    // (captions shortened to maxchar, the expiry rule).
    virtual void rebuildSpecials(const QString& path) = 0;
    // Head "Own" and its separator shown and the head enabled.
    virtual void showSpecialsHead() = 0;
    // favs.dat was changed by another program: the favorites as it is now,
    // with the run's own changes on top.
    virtual void rereadFavorites() = 0;
    // A script is about to read favs.dat: the run's changes go onto it now.
    virtual void saveFavorites() = 0;
};

// The user folder's special.dat read into the submenu; without that file
// the menus stay as they are. False when there was no file.
bool rebuildSpecialsFromUserFile(SpecialsHost& host, const QString& userDataFolder);
