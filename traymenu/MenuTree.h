#pragma once
// The main form's menu tree: the menus and fixed items by their names, and
// the control arrays as models with the views that show them. The form
// builds it; Qt parenting owns every object in it. The directory's models
// (genre heads, station submenus, bandwidth) are part of it and handed down.

#include <QString>
#include <array>
#include <map>

#include "core/DirectoryModels.h"

class MenuModel;
class MenuView;
class QAction;
class QMenu;

struct MenuTree : DirectoryModels {
    QMenu* mainmenu = nullptr;
    QMenu* genremenu = nullptr;
    QMenu* mnuplayer = nullptr;

    MenuModel* subfavs = nullptr;
    MenuModel* subspecial = nullptr;
    MenuModel* substream = nullptr;
    MenuModel* subrecent = nullptr; // "Recently played" in the Favorites submenu
    MenuModel* subsongs = nullptr;  // "Song history" in the Player menu
    MenuModel* subsleep = nullptr;

    QAction* specialtrenner = nullptr;
    QAction* mgenrespecial = nullptr;
    QAction* mgenreall = nullptr;
    QAction* mnuquit = nullptr;
    QAction* trenn4favs = nullptr;
    QAction* mgenrefavs = nullptr;
    QAction* mgenretrenner = nullptr;
    QAction* mnubitrate = nullptr;
    QAction* subplayerplay = nullptr;
    QAction* subplayerstop = nullptr;
    QAction* mnurecordstream = nullptr;
    QAction* mnuplayervolume = nullptr;
    QAction* mnuplayerwindow = nullptr;
    QAction* subplayerstream = nullptr;
    QAction* mnurecent = nullptr;
    QAction* mnusongs = nullptr;
    QAction* mnusleep = nullptr;
    QAction* mnualarm = nullptr;
    QAction* mnusetup = nullptr;
    QAction* mnuabout = nullptr;

    // The view of a model of this tree.
    std::map<const MenuModel*, MenuView*> views;
    MenuView* view(const MenuModel* model) const;
    // The action showing item index of model; null when it is not shown.
    QAction* action(const MenuModel* model, int index) const;
    // The menu a model is shown in.
    QMenu* menu(const MenuModel* model) const;
};
