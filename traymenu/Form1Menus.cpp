// The menu tree of the main form: names, captions and the states the
// program starts with.
#include "traymenu/Form1.h"

#include "core/Constants.h"
#include "core/MenuModel.h"
#include "platform/MenuView.h"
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
    QAction* action = menu->addAction(MenuView::displayText(QLatin1String(caption)));
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* namedSubmenu(QMenu* parent, const char* name, const char* caption)
{
    auto* submenu = new QMenu(parent);
    submenu->setObjectName(QLatin1String(name));
    submenu->setTitle(MenuView::displayText(QLatin1String(caption)));
    parent->addMenu(submenu);
    submenu->menuAction()->setObjectName(QLatin1String(name));
    return submenu;
}
// A model owned by the form, shown in menu before `before`; tail items stay
// in view however long the list grows.
MenuModel* shownModel(MenuTree& tree, QObject* owner, const char* name, QMenu* menu, QAction* before = nullptr,
                      int tail = 0)
{
    auto* model = new MenuModel(owner);
    model->setObjectName(QLatin1String(name));
    tree.views[model] = new MenuView(*model, menu, before, tail, menu);
    return model;
}

// A station submenu ends with a separator and its command item.
constexpr int kStationMenuTail = 2;
} // namespace

MenuView* MenuTree::view(const MenuModel* model) const
{
    const auto found = views.find(model);
    return found == views.end() ? nullptr : found->second;
}

QAction* MenuTree::action(const MenuModel* model, int index) const
{
    MenuView* shown = view(model);
    return shown ? shown->action(index) : nullptr;
}

QMenu* MenuTree::menu(const MenuModel* model) const
{
    MenuView* shown = view(model);
    return shown ? shown->menu() : nullptr;
}

static void buildGenreMenu(MenuTree& m, QObject& owner, const Texts& texts);
static void buildPlayerMenu(MenuTree& m, QObject& owner);

void Form1::buildMenus()
{
    MenuTree& m = menus;
    QMenu*& mainmenu = m.mainmenu;
    mainmenu = new QMenu(this);
    mainmenu->setObjectName(QStringLiteral("mainmenu"));
    mainmenu->setTitle(QStringLiteral("Menu"));
    mainmenu->menuAction()->setVisible(false);

    m.genremenu = namedSubmenu(mainmenu, "genremenu", "Genres");
    buildGenreMenu(m, *this, texts_);

    QMenu* bitrateMenu = namedSubmenu(mainmenu, "mnubitrate", "Bandwidth");
    m.mnubitrate = bitrateMenu->menuAction();
    m.subbit = shownModel(m, this, "subbit", bitrateMenu);
    for (int i = 0; i < kBandwidthCount; ++i) {
        if (i > 0)
            m.subbit->append(QString());
        m.subbit->setCaption(i, QLatin1String(bandwidthCaptions[size_t(i)]));
    }

    namedSeparator(mainmenu, "ptrenn");
    m.mnuplayer = namedSubmenu(mainmenu, "mnuplayer", "Player");
    buildPlayerMenu(m, *this);

    namedSeparator(mainmenu, "trenn3");
    m.mnusetup = namedAction(mainmenu, "mnusetup", "Settings");
    namedSeparator(mainmenu, "trenn1");
    m.mnuabout = namedAction(mainmenu, "mnuabout", "About");
    namedSeparator(mainmenu, "trenxx");
    m.mnuquit = namedAction(mainmenu, "mnuquit", "Quit");
}

static void buildGenreMenu(MenuTree& m, QObject& owner, const Texts& texts)
{
    QMenu* genremenu = m.genremenu;
    m.specialtrenner = namedSeparator(genremenu, "specialtrenner");
    m.specialtrenner->setVisible(false);
    QMenu* specialMenu = namedSubmenu(genremenu, "mgenrespecial", "Own");
    m.mgenrespecial = specialMenu->menuAction();
    m.mgenrespecial->setVisible(false);
    m.mgenrespecial->setEnabled(false);
    m.subspecial = shownModel(m, &owner, "subspecial", specialMenu);

    m.trenn4favs = namedSeparator(genremenu, "trenn4favs");
    QMenu* favsMenu = namedSubmenu(genremenu, "mgenrefavs", "Favorites");
    m.mgenrefavs = favsMenu->menuAction();
    m.subfavs = shownModel(m, &owner, "subfavs", favsMenu);
    m.subfavs->setCaption(0, QStringLiteral("Add Actual Selection"));
    m.subfavs->append(QStringLiteral("Organize Favorites"));
    m.subfavs->append(kSeparatorCaption);
    // Between the commands and the favorites: the view only ever appends
    // after its last item, so the submenu stays where it is put.
    QMenu* recentMenu = new QMenu(favsMenu);
    recentMenu->setObjectName(QStringLiteral("mnurecent"));
    recentMenu->setTitle(MenuView::displayText(texts[TextId::RecentlyPlayed]));
    favsMenu->insertMenu(m.action(m.subfavs, 2), recentMenu);
    m.mnurecent = recentMenu->menuAction();
    m.mnurecent->setObjectName(QStringLiteral("mnurecent"));
    m.subrecent = shownModel(m, &owner, "subrecent", recentMenu);

    m.mgenretrenner = namedSeparator(genremenu, "mgenretrenner");
    m.mgenreall = namedAction(genremenu, "mgenreall", "Reload all");

    // The heads go above the specials separator.
    m.mgenre = shownModel(m, &owner, "mgenre", genremenu, m.specialtrenner);
    MenuView* heads = m.view(m.mgenre);
    for (int i = 0; i < kGenreCount; ++i) {
        if (i > 0)
            m.mgenre->append(QString());
        m.mgenre->setCaption(i, QLatin1String(genreCaptions[size_t(i)]));
        m.mgenre->setTag(i, QLatin1String(genreKeys[size_t(i)]));
        auto* stations = new QMenu(genremenu);
        stations->setObjectName(QStringLiteral("subgenre%1").arg(i + 1));
        m.subgenre[size_t(i)] = shownModel(m, &owner, "", stations, nullptr, kStationMenuTail);
        m.subgenre[size_t(i)]->setObjectName(stations->objectName());
        heads->setSubmenu(i, stations);
    }
    for (int i = 0; i < kGenreCount; ++i) {
        const bool search = i == kSearchGenre;
        m.subgenre[size_t(i)]->setCaption(0, texts[search ? TextId::NewSearch : TextId::Reload]);
        m.subgenre[size_t(i)]->setTag(0, search ? kSearchTag : kReloadTag);
    }
}

static void buildPlayerMenu(MenuTree& m, QObject& owner)
{
    QMenu* mnuplayer = m.mnuplayer;
    m.subplayerplay = namedAction(mnuplayer, "subplayerplay", "Play");
    m.subplayerstop = namedAction(mnuplayer, "subplayerstop", "Stop");
    m.mnurecordstream = namedAction(mnuplayer, "mnurecordstream", "Record");
    m.mnurecordstream->setCheckable(true);
    m.mnurecordstream->setVisible(false);
    namedSeparator(mnuplayer, "playertrenner");
    m.mnuplayervolume = namedAction(mnuplayer, "mnuplayervolume", "Volume");
    namedSeparator(mnuplayer, "ptrenner2");
    m.mnuplayerwindow = namedAction(mnuplayer, "mnuplayerwindow", "Open Window");
    QMenu* streamMenu = namedSubmenu(mnuplayer, "subplayerstream", "Select Stream");
    m.subplayerstream = streamMenu->menuAction();
    m.subplayerstream->setVisible(false);
    m.substream = shownModel(m, &owner, "substream", streamMenu);
    m.substream->setCaption(0, QStringLiteral("stream 1"));
    namedSeparator(mnuplayer, "ptrenner3");
    QMenu* sleepMenu = namedSubmenu(mnuplayer, "mnusleep", "Sleep");
    m.mnusleep = sleepMenu->menuAction();
    m.subsleep = shownModel(m, &owner, "subsleep", sleepMenu);
    m.mnualarm = namedAction(mnuplayer, "mnualarm", "");
    m.mnualarm->setText(MenuView::displayText(Texts::builtIn(TextId::AlarmMenu))); // not Latin-1
    QMenu* songsMenu = namedSubmenu(mnuplayer, "mnusongs", "Song history");
    m.mnusongs = songsMenu->menuAction();
    m.subsongs = shownModel(m, &owner, "subsongs", songsMenu);
}

void Form1::connectMenus()
{
    MenuTree& m = menus;
    for (int i = 0; i < kGenreCount; ++i) {
        MenuModel* menu = m.subgenre[size_t(i)];
        if (i == kSearchGenre) {
            connect(menu, &MenuModel::clicked, this,
                    [this](int index) { directorySearch_->searchMenuClicked(index); });
        } else {
            connect(menu, &MenuModel::clicked, this, [this, menu](int index) {
                subgenroutine(*menu, index);
                if (!unloading_)
                    setNormalIcon();
            });
        }
    }
    connect(m.subbit, &MenuModel::clicked, this, [this](int index) { menus.selectBandwidth(index); });
    connect(m.subfavs, &MenuModel::clicked, this, [this](int index) { favoritesClicked(index); });
    connect(m.subspecial, &MenuModel::clicked, this, [this](int index) { specialsClicked(index); });
    connect(m.mgenreall, &QAction::triggered, this, [this] { reloadAll(); });
    connect(m.mnuabout, &QAction::triggered, this, &Form1::aboutRequested);
    connect(m.mnuquit, &QAction::triggered, this, &Form1::unloadRequested);
    connect(m.mnusetup, &QAction::triggered, this, [this] { settingsDialog().open(); });
    connect(m.subplayerplay, &QAction::triggered, this, [this] { player_->startplayer(0); });
    connect(m.subplayerstop, &QAction::triggered, this, [this] { player_->stopplayer(); });
    connect(m.mnurecordstream, &QAction::triggered, this, [this] { player_->setrecord(menus.mnurecordstream->isChecked()); });
    connect(m.mnuplayervolume, &QAction::triggered, this, [this] { player_->showVolume(); });
    connect(m.mnuplayerwindow, &QAction::triggered, this, [this] { player_->toggleWindow(); });
    connect(m.mnualarm, &QAction::triggered, this, [this] { openAlarmDialog(); });
    connect(m.substream, &MenuModel::clicked, this, [this](int index) { player_->streamItemClicked(index); });
}
