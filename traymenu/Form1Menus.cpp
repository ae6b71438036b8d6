// The menu tree of the main form: names, captions and the states the
// program starts with.
#include "traymenu/Form1.h"

#include "platform/MenuArray.h"
#include "traymenu/FavoritesList.h"

#include <QAction>
#include <QMenu>

namespace {
QAction* namedSeparator(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

QAction* namedAction(QMenu* menu, const char* name, const char* caption)
{
    QAction* action = menu->addAction(MenuArray::displayText(QLatin1String(caption)));
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* namedSubmenu(QMenu* parent, const char* name, const char* caption)
{
    auto* submenu = new QMenu(parent);
    submenu->setObjectName(QLatin1String(name));
    submenu->setTitle(MenuArray::displayText(QLatin1String(caption)));
    parent->addMenu(submenu);
    submenu->menuAction()->setObjectName(QLatin1String(name));
    return submenu;
}
} // namespace

void Form1::buildMenus()
{
    mainmenu = new QMenu(this);
    mainmenu->setObjectName(QStringLiteral("mainmenu"));
    mainmenu->setTitle(QStringLiteral("Menu"));
    mainmenu->menuAction()->setVisible(false);

    genremenu = namedSubmenu(mainmenu, "genremenu", "Genres");
    buildGenreMenu();

    QMenu* bitrateMenu = namedSubmenu(mainmenu, "mnubitrate", "Bandwidth");
    mnubitrate = bitrateMenu->menuAction();
    subbit = new MenuArray(bitrateMenu, nullptr, this);
    subbit->setObjectName(QStringLiteral("subbit"));
    for (int i = 0; i < kBandwidthCount; ++i) {
        if (i > 0)
            subbit->append(QString());
        subbit->setCaption(i, QLatin1String(bandwidthCaptions[size_t(i)]));
    }

    namedSeparator(mainmenu, "ptrenn");
    mnuplayer = namedSubmenu(mainmenu, "mnuplayer", "Player");
    buildPlayerMenu();

    namedSeparator(mainmenu, "trenn3");
    mnusetup = namedAction(mainmenu, "mnusetup", "Settings");
    namedSeparator(mainmenu, "trenn1");
    mnuabout = namedAction(mainmenu, "mnuabout", "About");
    namedSeparator(mainmenu, "trenxx");
    mnuquit = namedAction(mainmenu, "mnuquit", "Quit");
}

void Form1::buildGenreMenu()
{
    specialtrenner = namedSeparator(genremenu, "specialtrenner");
    specialtrenner->setVisible(false);
    QMenu* specialMenu = namedSubmenu(genremenu, "mgenrespecial", "Own");
    mgenrespecial = specialMenu->menuAction();
    mgenrespecial->setVisible(false);
    mgenrespecial->setEnabled(false);
    subspecial = new MenuArray(specialMenu, nullptr, this);
    subspecial->setObjectName(QStringLiteral("subspecial"));

    trenn4favs = namedSeparator(genremenu, "trenn4favs");
    QMenu* favsMenu = namedSubmenu(genremenu, "mgenrefavs", "Favorites");
    mgenrefavs = favsMenu->menuAction();
    subfavs = new MenuArray(favsMenu, nullptr, this);
    subfavs->setObjectName(QStringLiteral("subfavs"));
    subfavs->setCaption(0, QStringLiteral("Add Actual Selection"));
    subfavs->append(QStringLiteral("Organize Favorites"));
    subfavs->append(QStringLiteral("-"));

    mgenretrenner = namedSeparator(genremenu, "mgenretrenner");
    mgenreall = namedAction(genremenu, "mgenreall", "Reload all");

    // The heads go above the specials separator.
    mgenre = new MenuArray(genremenu, specialtrenner, this);
    mgenre->setObjectName(QStringLiteral("mgenre"));
    for (int i = 0; i < kGenreCount; ++i) {
        if (i > 0)
            mgenre->append(QString());
        mgenre->setCaption(i, QLatin1String(genreCaptions[size_t(i)]));
        mgenre->setTag(i, QLatin1String(genreKeys[size_t(i)]));
        auto* stations = new QMenu(genremenu);
        stations->setObjectName(QStringLiteral("subgenre%1").arg(i + 1));
        subgenre[size_t(i)] = new MenuArray(stations, nullptr, this);
        subgenre[size_t(i)]->setObjectName(stations->objectName());
        mgenre->setSubmenu(i, stations);
    }
    for (int i = 0; i < kGenreCount; ++i) {
        const bool search = i == kSearchGenre;
        subgenre[size_t(i)]->setCaption(0, search ? directory_->txtNewSearch : directory_->txtReload);
        subgenre[size_t(i)]->setTag(0, search ? QStringLiteral("search") : QStringLiteral("reload"));
    }
}

void Form1::buildPlayerMenu()
{
    subplayerplay = namedAction(mnuplayer, "subplayerplay", "Play");
    subplayerstop = namedAction(mnuplayer, "subplayerstop", "Stop");
    mnurecordstream = namedAction(mnuplayer, "mnurecordstream", "Record");
    mnurecordstream->setVisible(false);
    namedSeparator(mnuplayer, "playertrenner");
    mnuplayervolume = namedAction(mnuplayer, "mnuplayervolume", "Volume");
    namedSeparator(mnuplayer, "ptrenner2");
    mnuplayerwindow = namedAction(mnuplayer, "mnuplayerwindow", "Open Window");
    QMenu* streamMenu = namedSubmenu(mnuplayer, "subplayerstream", "Select Stream");
    subplayerstream = streamMenu->menuAction();
    subplayerstream->setVisible(false);
    substream = new MenuArray(streamMenu, nullptr, this);
    substream->setObjectName(QStringLiteral("substream"));
    substream->setCaption(0, QStringLiteral("stream 1"));
}

void Form1::connectMenus()
{
    connect(mgenre, &MenuArray::opened, this, [this](int index) { directory_->currentGenre = index; });
    for (int i = 0; i < kGenreCount; ++i) {
        MenuArray* menu = subgenre[size_t(i)];
        if (i == kSearchGenre) {
            connect(menu, &MenuArray::clicked, this,
                    [this](int index) { directorySearch_->searchMenuClicked(index); });
        } else {
            connect(menu, &MenuArray::clicked, this, [this, menu](int index) {
                subgenroutine(*menu, index);
                setNormalIcon();
            });
        }
    }
    connect(subbit, &MenuArray::clicked, this, [this](int index) { bandwidthClicked(index); });
    connect(subfavs, &MenuArray::clicked, this, [this](int index) { favoritesClicked(index); });
    connect(subspecial, &MenuArray::clicked, this, [this](int index) { specialsClicked(index); });
    connect(mgenreall, &QAction::triggered, this, [this] { genreReload_->startReloadAll(); });
    connect(mnuquit, &QAction::triggered, this, &Form1::unloadRequested);
}

void Form1::bandwidthClicked(int index)
{
    subbit->clearChecks();
    subbit->setChecked(index, true);
}
