// The media keys' steps through the list a station came from, and the
// station played last kept in tunelark.ini for the next start.
#include "tests/traymenu/TrayMenuFixture.h"

#include "core/StationSteps.h"
#include "desktop/DesktopIni.h"
#include "traymenu/FavoritesList.h"

namespace {
QString address(const char* name)
{
    return QStringLiteral("http://127.0.0.1:9/%1.pls").arg(QLatin1String(name));
}
} // namespace

TEST_F(TrayMenuTest, NextAndPreviousPlayTheNeighboursOfTheListRoundItsEnds)
{
    Form1& f = loadForm();
    addStations(*f.menus.subfavs, {{"A", address("a")}, {"B", address("b")}, {"C", address("c")}});
    addStations(*f.menus.subgenre[7], {{"J1", address("j1")}, {"-", QString()}, {"J2", address("j2")}});
    StationSteps& steps = f.stationSteps();
    EXPECT_FALSE(steps.hasNeighbours()); // nothing started yet

    struct Case {
        MenuModel* list;
        int clicked;
        std::vector<int> directions;
        QStringList played; // after the click
        int checked;        // the item checked at the end
    };
    const int favs = kFirstFavorite;
    const std::vector<Case> cases = {
        {f.menus.subfavs, favs + 1, {+1, +1, +1}, {address("c"), address("a"), address("b")}, favs + 1},
        {f.menus.subfavs, favs, {-1, -1}, {address("c"), address("b")}, favs + 1},
        // The separator and the command item are no stations.
        {f.menus.subgenre[7], 1, {+1, +1, -1}, {address("j2"), address("j1"), address("j2")}, 3},
    };
    for (const Case& c : cases) {
        click(*c.list, c.clicked);
        download_->started.clear();
        EXPECT_TRUE(steps.hasNeighbours());
        for (int direction : c.directions)
            steps.step(direction);
        EXPECT_EQ(started(), c.played);
        EXPECT_TRUE(c.list->isChecked(c.checked)) << c.checked;
        EXPECT_EQ(f.actualSelection().tag, c.played.last());
    }
}

TEST_F(TrayMenuTest, AMediaKeyDuringAClicksDownloadStartsNothingInsideIt)
{
    Form1& f = loadForm();
    addStations(*f.menus.subfavs, {{"A", address("a")}, {"B", address("b")}});
    click(*f.menus.subfavs, kFirstFavorite);
    StationSteps& steps = f.stationSteps();
    ASSERT_TRUE(steps.hasNeighbours());
    download_->started.clear();
    // The menu's click on B is still fetching its playlist when the keys come.
    download_->onStart = [&](const QString&) {
        download_->onStart = nullptr;
        steps.step(+1);
        steps.playLastStation();
    };
    click(*f.menus.subfavs, kFirstFavorite + 1);
    EXPECT_EQ(started(), QStringList{address("b")});
    EXPECT_TRUE(f.menus.subfavs->isChecked(kFirstFavorite + 1));
    EXPECT_FALSE(f.menus.subfavs->isChecked(kFirstFavorite));
    EXPECT_EQ(f.actualSelection().tag, address("b"));
}

TEST_F(TrayMenuTest, AStationAloneInItsListOrGoneFromItHasNoNeighbours)
{
    Form1& f = loadForm();
    addStations(*f.menus.subgenre[2], {{"Only", address("only")}});
    click(*f.menus.subgenre[2], 1);
    EXPECT_FALSE(f.stationSteps().hasNeighbours());

    addStations(*f.menus.subfavs, {{"A", address("a")}, {"B", address("b")}});
    click(*f.menus.subfavs, kFirstFavorite + 1);
    EXPECT_TRUE(f.stationSteps().hasNeighbours());
    f.menus.subfavs->removeLast(); // the organiser took it away
    EXPECT_FALSE(f.stationSteps().hasNeighbours());
    download_->started.clear();
    f.stationSteps().step(+1);
    EXPECT_TRUE(started().isEmpty());
}

TEST_F(TrayMenuTest, TheStationPlayedLastIsPlayedAgainAfterAStart)
{
    writeFile(dir_.filePath(QStringLiteral("user/tunelark.ini")), "notify=0\r\n");
    Form1& first = loadForm();
    EXPECT_FALSE(first.stationSteps().hasLastStation());
    addStations(*first.menus.subfavs, {{"A", address("a")}, {"B", address("b")}});
    click(*first.menus.subfavs, kFirstFavorite + 1);

    const DesktopIni ini = DesktopIni::load(globals().userFolder);
    EXPECT_FALSE(ini.notify) << "the other lines stay";
    EXPECT_EQ(ini.lastCaption, QStringLiteral("B"));
    EXPECT_EQ(ini.lastAddress, address("b"));

    // In a list after the start: played from there, with its neighbours.
    Form1& second = loadForm();
    addStations(*second.menus.subfavs, {{"A", address("a")}, {"B", address("b")}});
    ASSERT_TRUE(second.stationSteps().hasLastStation());
    download_->started.clear();
    second.stationSteps().playLastStation();
    EXPECT_EQ(started(), QStringList{address("b")});
    EXPECT_TRUE(second.menus.subfavs->isChecked(kFirstFavorite + 1));
    EXPECT_TRUE(second.stationSteps().hasNeighbours());
    EXPECT_EQ(second.player().state().station(), QStringLiteral("B"));

    // In no list any more: played alone, under its caption.
    Form1& third = loadForm();
    download_->started.clear();
    third.stationSteps().playLastStation();
    EXPECT_EQ(started(), QStringList{address("b")});
    EXPECT_FALSE(third.stationSteps().hasNeighbours());
    EXPECT_EQ(third.player().state().station(), QStringLiteral("B"));
    EXPECT_EQ(third.actualSelection().caption, QStringLiteral("B"));
}
