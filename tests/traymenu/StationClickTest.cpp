// The shared click routine of the station submenus.
#include "tests/traymenu/TrayMenuFixture.h"


#include <QAction>

namespace {
const QString kJazzOne = QStringLiteral("http://127.0.0.1:9/jazz1.pls");
} // namespace

TEST_F(TrayMenuTest, StationClickMovesTheCheckMarkEverywhereButHiddenGenres)
{
    Form1& f = loadForm();
    addStations(*f.menus.subgenre[0], {{"Top A", "http://127.0.0.1:9/top.pls"}});
    addStations(*f.menus.subgenre[7], {{"Jazz One", kJazzOne}, {"Jazz Two", "http://127.0.0.1:9/jazz2.pls"}});
    addStations(*f.menus.subgenre[3], {{"Hidden Comedy", "http://127.0.0.1:9/comedy.pls"}});
    addStations(*f.menus.subfavs, {{"Fav", "http://127.0.0.1:9/fav.pls"}});
    f.menus.subgenre[0]->setChecked(1, true);
    f.menus.subgenre[3]->setChecked(1, true);
    f.menus.subfavs->setChecked(3, true);
    f.menus.subspecial->setChecked(0, true);
    f.menus.mgenre->setVisible(3, false);

    click(*f.menus.subgenre[7], 1);

    EXPECT_EQ(started(), QStringList{kJazzOne});
    EXPECT_TRUE(f.menus.subgenre[7]->isChecked(1));
    EXPECT_FALSE(f.menus.subgenre[7]->isChecked(2));
    EXPECT_FALSE(f.menus.subgenre[0]->isChecked(1));
    EXPECT_FALSE(f.menus.subfavs->isChecked(3));
    EXPECT_FALSE(f.menus.subspecial->isChecked(0));
    EXPECT_TRUE(f.menus.subgenre[3]->isChecked(1)) << "a hidden genre keeps its mark";
    EXPECT_EQ(f.actualSelection().tag, kJazzOne);
    EXPECT_EQ(f.actualSelection().caption, QStringLiteral("Jazz One"));
    EXPECT_TRUE(f.isEnabled()) << "the handler ends with the normal icon";
}

TEST_F(TrayMenuTest, StationShowsItsCaptionAsItStands)
{
    Form1& f = loadForm();
    addStations(*f.menus.subgenre[13], {{"Rock & Roll", "http://127.0.0.1:9/rr.pls"}});
    EXPECT_EQ(action(f.menus.subgenre[13], 1)->text(), QStringLiteral("Rock && Roll"));
    click(*f.menus.subgenre[13], 1);
    EXPECT_EQ(f.actualSelection().caption, QStringLiteral("Rock & Roll"));
}

TEST_F(TrayMenuTest, ReloadWithoutStationsAsksAgainBySearchAndKeepsTheCheckedTag)
{
    Form1& f = loadForm();
    emit f.menus.menu(f.menus.subgenre[7])->aboutToShow();
    addStations(*f.menus.subgenre[7], {{"Jazz One", kJazzOne}});
    f.menus.subgenre[7]->setChecked(1, true);

    click(*f.menus.subgenre[7], 0);

    ASSERT_EQ(server_.requests().size(), 2);
    EXPECT_TRUE(server_.requests()[0].contains(QStringLiteral("sgenre=Jazz"))) << server_.requests()[0].toStdString();
    EXPECT_TRUE(server_.requests()[1].contains(QStringLiteral("?s=Jazz"))) << server_.requests()[1].toStdString();
    EXPECT_EQ(f.directory().lastCheckedTag(), kJazzOne);
    EXPECT_EQ(f.actualSelection().tag, QStringLiteral("reload"));
    EXPECT_TRUE(started().isEmpty());
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(TrayMenuTest, FavoriteAndSpecialClicksStartTheirStation)
{
    writeFile(userData("special.dat"), "Own One%#$http://127.0.0.1:9/own.pls\r\n");
    writeFile(userData("favs.dat"), "Fav One%#$http://127.0.0.1:9/fav.pls\r\n");
    Form1& f = loadForm();

    click(*f.menus.subfavs, 3);
    EXPECT_TRUE(f.menus.subfavs->isChecked(3));
    click(*f.menus.subspecial, 0);
    EXPECT_TRUE(f.menus.subspecial->isChecked(0));
    EXPECT_FALSE(f.menus.subfavs->isChecked(3));
    EXPECT_EQ(started(), (QStringList{"http://127.0.0.1:9/fav.pls", "http://127.0.0.1:9/own.pls"}));
    EXPECT_EQ(f.actualSelection().caption, QStringLiteral("Own One"));
}
