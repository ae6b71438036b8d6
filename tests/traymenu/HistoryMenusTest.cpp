// "Recently played" in the Favorites submenu and "Song history" in the
// Player menu: what they show, across a restart, and their clicks.
#include "tests/traymenu/TrayMenuFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "traymenu/FavoritesList.h"

namespace {
QString address(const char* name)
{
    return QStringLiteral("http://127.0.0.1:9/%1.pls").arg(QLatin1String(name));
}

QStringList captions(const MenuModel& menu)
{
    QStringList out;
    for (int i = 0; i < menu.count(); ++i) {
        if (menu.isVisible(i))
            out.append(menu.caption(i));
    }
    return out;
}
} // namespace

TEST_F(TrayMenuTest, RecentlyPlayedShowsTheLastStationsNewestFirstOnceEachAfterARestartToo)
{
    Form1& f = loadForm();
    EXPECT_FALSE(f.menus.mnurecent->isEnabled());
    // In the Favorites submenu, after its two commands.
    const QList<QAction*> favsActions = f.menus.menu(f.menus.subfavs)->actions();
    ASSERT_GE(favsActions.size(), 4);
    EXPECT_EQ(favsActions[2], f.menus.mnurecent);
    addStations(*f.menus.subgenre[7], {{"Jazz One", address("j1")}, {"Jazz Two", address("j2")}});
    addStations(*f.menus.subfavs, {{"Fav", address("fav")}});
    for (auto [menu, index] : std::vector<std::pair<MenuModel*, int>>{
             {f.menus.subgenre[7], 1}, {f.menus.subfavs, kFirstFavorite}, {f.menus.subgenre[7], 2},
             {f.menus.subgenre[7], 1}})
        click(*menu, index);
    const QStringList shown{"Jazz One", "Jazz Two", "Fav"};
    EXPECT_EQ(captions(*f.menus.subrecent), shown);
    EXPECT_TRUE(f.menus.mnurecent->isEnabled());
    EXPECT_TRUE(QFile::exists(userData(QStringLiteral("history.dat"))));

    Form1& again = loadForm();
    EXPECT_EQ(captions(*again.menus.subrecent), shown);
    // A click plays it again (alone: no list of this run holds it) and brings it to the top.
    download_->started.clear();
    click(*again.menus.subrecent, 2);
    EXPECT_EQ(started(), QStringList{address("fav")});
    EXPECT_EQ(again.player().state().station(), QStringLiteral("Fav"));
    EXPECT_EQ(captions(*again.menus.subrecent), (QStringList{"Fav", "Jazz One", "Jazz Two"}));
}

TEST_F(TrayMenuTest, SongHistoryListsTitlesWithStationKeepsThemAndCopiesOneToTheClipboard)
{
    Form1& f = loadForm();
    EXPECT_FALSE(f.menus.mnusongs->isEnabled());
    EXPECT_EQ(f.menus.mnuplayer->actions().last(), f.menus.mnusongs);
    f.player().setStation(QStringLiteral("Lark FM"));
    for (const char* title : {"Miles Davis - So What", "Miles Davis - So What", "", "Bill Evans - Peace Piece"})
        f.player().setTitle(QString::fromUtf8(title));
    const QStringList shown = captions(*f.menus.subsongs);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Bill Evans - Peace Piece"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Lark FM"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Miles Davis - So What"))) << shown[1].toStdString();
    EXPECT_TRUE(f.menus.mnusongs->isEnabled());

    Form1& again = loadForm();
    EXPECT_EQ(captions(*again.menus.subsongs), shown);
    click(*again.menus.subsongs, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Miles Davis - So What"));
}
