// Favorites: the submenu's commands, the organiser and favs.dat.
#include "tests/traymenu/TrayMenuFixture.h"

#include "platform/MessageBox.h"
#include "traymenu/EditFavs.h"
#include "traymenu/FavoritesList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <unistd.h>

namespace {
const QString kJazz = QStringLiteral("http://127.0.0.1:9/jazz.pls");

// A favorite as the menu and the organiser show it.
struct Fav {
    QString name;
    QString address;
    bool operator==(const Fav&) const = default;
};

std::vector<Fav> favs(const std::vector<Station>& stations)
{
    std::vector<Fav> list;
    for (const Station& station : stations) {
        EXPECT_EQ(station.caption, station.title) << "favorites show their whole names";
        list.push_back({station.caption, station.address});
    }
    return list;
}

std::vector<Fav> entries(const MenuModel& menu)
{
    return favs(favoriteEntries(menu));
}

// Root ignores permission bits, so the folder is made immutable instead.
bool setFolderWritable(const QString& path, bool writable)
{
    if (geteuid() != 0)
        return QFile::setPermissions(path, writable ? QFile::Permissions(0x7700) : QFile::Permissions(0x5500));
    return QProcess::execute(QStringLiteral("chattr"), {writable ? "-i" : "+i", path}) == 0;
}
} // namespace

TEST_F(TrayMenuTest, AddActualSelectionNeedsAStationClickAndAddsAStationOnce)
{
    Form1& f = loadForm();
    click(*f.menus.subfavs, 0);
    EXPECT_EQ(f.menus.subfavs->count(), 3) << "nothing handled yet";

    addStations(*f.menus.subgenre[7], {{"Jazz ...", kJazz}});
    click(*f.menus.subgenre[7], 1);
    click(*f.menus.subfavs, 0);
    EXPECT_TRUE(messages_.texts.isEmpty());
    click(*f.menus.subfavs, 0);
    EXPECT_EQ(entries(*f.menus.subfavs), (std::vector<Fav>{{"Jazz ...", kJazz}}));
    EXPECT_EQ(messages_.texts, QStringList{"Jazz ... is already a favorite."});
}

TEST_F(TrayMenuTest, AddActualSelectionIgnoresCommandItems)
{
    Form1& f = loadForm();
    emit f.menus.menu(f.menus.subgenre[2])->aboutToShow();
    click(*f.menus.subgenre[2], 0); // "Reload"
    ASSERT_EQ(f.actualSelection().tag, QStringLiteral("reload"));
    click(*f.menus.subfavs, 0);
    EXPECT_EQ(f.menus.subfavs->count(), 3);
}

TEST_F(TrayMenuTest, OrganiserRemovesCheckedRowsAndOkReplacesTheFavorites)
{
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\nB%#$http://a/b.pls\r\nC%#$http://a/c.pls\r\n");
    Form1& f = loadForm();
    EditFavs& organiser = f.editfavs();
    EXPECT_FALSE(organiser.isVisible());

    click(*f.menus.subfavs, 1);
    ASSERT_TRUE(organiser.isVisible());
    EXPECT_EQ(favs(organiser.rows()), entries(*f.menus.subfavs));
    EXPECT_FALSE(organiser.Command1->isEnabled());

    organiser.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    organiser.ListView1->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(organiser.Command1->isEnabled());
    organiser.Command1->click();
    EXPECT_EQ(favs(organiser.rows()), (std::vector<Fav>{{"B", "http://a/b.pls"}}));
    EXPECT_FALSE(organiser.Command1->isEnabled());
    EXPECT_EQ(f.menus.subfavs->count(), 6) << "the menu changes only with OK";

    organiser.Command2->click();
    EXPECT_FALSE(organiser.isVisible());
    EXPECT_EQ(entries(*f.menus.subfavs), (std::vector<Fav>{{"B", "http://a/b.pls"}}));
    click(*f.menus.subfavs, 3);
    EXPECT_EQ(started(), QStringList{"http://a/b.pls"});
}

// favs.dat changed by another writer during the run: the organiser shows it,
// its OK and the writer at the end apply only this run's changes to it.
TEST_F(TrayMenuTest, FavoritesChangesOfTheRunGoOntoTheFileAsItIsThen)
{
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\nB%#$http://a/b.pls\r\n");
    Form1& f = loadForm();
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\nB%#$http://a/b.pls\r\nD%#$http://a/d.pls\r\n");

    click(*f.menus.subfavs, 1);
    EditFavs& organiser = f.editfavs();
    EXPECT_EQ(favs(organiser.rows()),
              (std::vector<Fav>{{"A", "http://a/a.pls"}, {"B", "http://a/b.pls"}, {"D", "http://a/d.pls"}}));
    organiser.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    organiser.Command1->click();
    // Added while the organiser is open: its OK keeps it.
    addStations(*f.menus.subgenre[7], {{"Jazz", kJazz}});
    click(*f.menus.subgenre[7], 1);
    click(*f.menus.subfavs, 0);
    organiser.Command2->click();
    EXPECT_EQ(entries(*f.menus.subfavs),
              (std::vector<Fav>{{"B", "http://a/b.pls"}, {"D", "http://a/d.pls"}, {"Jazz", kJazz}}));

    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\nE%#$http://a/e.pls\r\nD%#$http://a/d.pls\r\n");
    ASSERT_TRUE(f.writeFavorites());
    EXPECT_EQ(readFile(userData("favs.dat")),
              QByteArray("E%#$http://a/e.pls\r\nD%#$http://a/d.pls\r\nJazz%#$") + kJazz.toUtf8() + "\r\n");
}

TEST_F(TrayMenuTest, OrganiserCancelLeavesTheMenu)
{
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\n");
    Form1& f = loadForm();
    click(*f.menus.subfavs, 1);
    f.editfavs().ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.editfavs().Command1->click();
    f.editfavs().Command3->click();
    EXPECT_FALSE(f.editfavs().isVisible());
    EXPECT_EQ(entries(*f.menus.subfavs), (std::vector<Fav>{{"A", "http://a/a.pls"}}));

    click(*f.menus.subfavs, 1);
    EXPECT_EQ(f.editfavs().rows().size(), 1u) << "a new opening shows the menu again";
}

TEST_F(TrayMenuTest, FavoritesRoundTripSkipsMalformedLines)
{
    writeFile(userData("favs.dat"),
              "First%#$http://a/1.pls\r\n"
              "x\r\n"
              "no separator\r\n"
              "%#$http://a/noname.pls\r\n"
              "Empty address%#$\r\n"
              "Three%#$http://a/3.pls%#$20991231\r\n"
              "Rock & Roll%#$http://a/rr.pls\n"
              "A very long favorite name that is not shortened at all in the menu%#$http://a/long.pls\r\n");
    Form1& f = loadForm();
    const std::vector<Fav> expected = {
        {"First", "http://a/1.pls"},
        {"Rock & Roll", "http://a/rr.pls"},
        {"A very long favorite name that is not shortened at all in the menu", "http://a/long.pls"}};
    EXPECT_EQ(entries(*f.menus.subfavs), expected);

    ASSERT_TRUE(f.writeFavorites());
    EXPECT_EQ(readFile(userData("favs.dat")),
              "First%#$http://a/1.pls\r\nRock & Roll%#$http://a/rr.pls\r\n"
              "A very long favorite name that is not shortened at all in the menu%#$http://a/long.pls\r\n");
    loadForm();
    EXPECT_EQ(entries(*form().menus.subfavs), expected);
}

TEST_F(TrayMenuTest, NoFavoritesLeftDeletesTheFileAndTheShippedOneIsReadNextTime)
{
    writeFile(userData("favs.dat"), "Mine%#$http://a/mine.pls\r\n");
    writeFile(installData("favs.dat"), "Shipped%#$http://a/shipped.pls\r\n");
    Form1& f = loadForm();
    EXPECT_EQ(entries(*f.menus.subfavs), (std::vector<Fav>{{"Mine", "http://a/mine.pls"}}));
    f.menus.subfavs->truncate(kFirstFavorite);

    ASSERT_TRUE(f.writeFavorites());
    EXPECT_FALSE(QFile::exists(userData("favs.dat")));
    EXPECT_TRUE(f.writeFavorites()) << "nothing to delete is no failure";
    loadForm();
    EXPECT_EQ(entries(*form().menus.subfavs), (std::vector<Fav>{{"Shipped", "http://a/shipped.pls"}}));
}

TEST_F(TrayMenuTest, UnwritableFolderKeepsTheOldFavoritesFile)
{
    const QByteArray old = "Old%#$http://a/old.pls\r\n";
    writeFile(userData("favs.dat"), old);
    Form1& f = loadForm();
    f.menus.subfavs->append(QStringLiteral("New"), QStringLiteral("http://a/new.pls"));
    if (!setFolderWritable(globals().dataFolder(), false))
        GTEST_SKIP() << "cannot make a folder unwritable here";
    const bool written = f.writeFavorites();
    f.menus.subfavs->truncate(kFirstFavorite);
    const bool deleted = f.writeFavorites();
    setFolderWritable(globals().dataFolder(), true);

    EXPECT_FALSE(written);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(readFile(userData("favs.dat")), old);
    EXPECT_EQ(QDir(globals().dataFolder()).entryList(QDir::Files), QStringList{"favs.dat"});
}

// The end of the session can come while the load waits on a message box,
// before the list files are read: the file on disk is then the only copy.
TEST_F(TrayMenuTest, ShutdownBeforeTheListsAreReadKeepsTheFavoritesFile)
{
    const QByteArray mine = "Mine%#$http://a/mine.pls\r\n";
    writeFile(userData("favs.dat"), mine);
    writeFile(userData("veknormal.ico"), "not a picture"); // the load shows a message box
    std::vector<bool> written;
    messages_.onShow = [&](const QString&) { written.push_back(form().writeFavorites()); };

    loadForm();

    EXPECT_EQ(written, std::vector<bool>{true});
    EXPECT_EQ(readFile(userData("favs.dat")), mine);
    EXPECT_EQ(entries(*form().menus.subfavs), (std::vector<Fav>{{"Mine", "http://a/mine.pls"}}));
}

// A hundred thousand favorites and cached stations: the menus take them in
// one pass, show what fits, and the favorites go back to the file whole.
TEST_F(TrayMenuTest, HugeListsLoadAndTheFavoritesAreWrittenBackWhole)
{
    constexpr int kCount = 100000;
    QByteArray lines;
    for (int i = 0; i < kCount; ++i)
        lines += "Station " + QByteArray::number(i) + "%#$http://a/" + QByteArray::number(i) + ".pls\r\n";
    writeFile(userData("favs.dat"), lines);
    writeFile(userData("Jazz.dat"), lines);

    Form1& f = loadForm();
    EXPECT_EQ(f.menus.subfavs->count(), kFirstFavorite + kCount);
    EXPECT_EQ(f.menus.subgenre[7]->count(), kCount + 2);
    EXPECT_EQ(f.menus.subgenre[7]->tag(kCount + 1), QStringLiteral("reload"));
    EXPECT_NE(action(f.menus.subgenre[7], kCount + 1), nullptr) << "the reload item stays in view";

    ASSERT_TRUE(f.writeFavorites());
    EXPECT_EQ(readFile(userData("favs.dat")), lines);
}

// "Export..." writes the rows the organiser shows; "Import..." merges into
// favs.dat and the organiser and the menu show the result at once.
TEST_F(TrayMenuTest, OrganiserExportsItsRowsAndImportsIntoFileMenuAndList)
{
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\nB%#$http://a/b.pls\r\n");
    Form1& f = loadForm();
    addStations(*f.menus.subgenre[7], {{"Jazz", kJazz}});
    click(*f.menus.subgenre[7], 1);
    click(*f.menus.subfavs, 0); // an addition of the run, not yet in the file
    click(*f.menus.subfavs, 1);
    EditFavs& organiser = f.editfavs();
    const QString out = dir_.filePath(QStringLiteral("out.pls"));
    const QString in = dir_.filePath(QStringLiteral("in.m3u"));
    std::vector<bool> asked;
    organiser.setFileChooser([&](QWidget*, bool save, const QString& filter) {
        asked.push_back(save);
        EXPECT_TRUE(filter.contains(QStringLiteral("*.xspf"))) << filter.toStdString();
        return save ? out : in;
    });
    organiser.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    organiser.Command1->click();

    organiser.Command4->click();
    EXPECT_EQ(readFile(out), "[playlist]\r\nFile1=http://a/b.pls\r\nTitle1=B\r\nLength1=-1\r\n"
                             "File2=" + kJazz.toUtf8() + "\r\nTitle2=Jazz\r\nLength2=-1\r\n"
                             "NumberOfEntries=2\r\nVersion=2\r\n");
    EXPECT_EQ(messages_.texts, QStringList{QStringLiteral("2 favorites exported to %1.").arg(out)});

    writeFile(in, "#EXTM3U\n#EXTINF:-1,B again\nhttp://a/b.pls\n#EXTINF:-1,Jazz again\n" + kJazz.toUtf8()
                      + "\nfile:///home/x.mp3\n#EXTINF:-1,C\nhttp://a/c.pls\n");
    organiser.Command5->click();
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_EQ(messages_.texts.last(), "1 favorites imported, 2 already there, 1 not imported (no http or https address).");
    EXPECT_EQ(readFile(userData("favs.dat")), "A%#$http://a/a.pls\r\nB%#$http://a/b.pls\r\nC%#$http://a/c.pls\r\n");
    EXPECT_EQ(favs(organiser.rows()), (std::vector<Fav>{{"B", "http://a/b.pls"}, {"C", "http://a/c.pls"}, {"Jazz", kJazz}}))
        << "the removal waits for OK";
    organiser.Command2->click();
    EXPECT_EQ(entries(*f.menus.subfavs),
              (std::vector<Fav>{{"B", "http://a/b.pls"}, {"C", "http://a/c.pls"}, {"Jazz", kJazz}}));
    ASSERT_TRUE(f.writeFavorites());
    EXPECT_EQ(readFile(userData("favs.dat")),
              "B%#$http://a/b.pls\r\nC%#$http://a/c.pls\r\nJazz%#$" + kJazz.toUtf8() + "\r\n");

    // A file that is no playlist: said so, nothing changed.
    writeFile(in, QByteArray("\0\1\2binary", 9));
    organiser.Command5->click();
    EXPECT_EQ(messages_.texts.last(),
              QStringLiteral("%1 is no M3U, PLS or XSPF playlist that can be read. Nothing was imported.").arg(in));
}

// Another program imported what this run added too: the menu shows it once.
TEST_F(TrayMenuTest, AFavoriteAddedByTheRunAndByAnotherWriterIsKeptOnce)
{
    Form1& f = loadForm();
    addStations(*f.menus.subgenre[7], {{"Jazz", kJazz}});
    click(*f.menus.subgenre[7], 1);
    click(*f.menus.subfavs, 0);
    writeFile(userData("favs.dat"), "Jazz from a script%#$" + kJazz.toUtf8() + "\r\nD%#$http://a/d.pls\r\n");

    f.showFavoritesFileNow();
    const std::vector<Fav> expected{{"Jazz from a script", kJazz}, {"D", "http://a/d.pls"}};
    EXPECT_EQ(entries(*f.menus.subfavs), expected);
    ASSERT_TRUE(f.writeFavorites());
    EXPECT_EQ(entries(*f.menus.subfavs), expected);
}
