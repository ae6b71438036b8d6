// Favorites: the submenu's commands, the organiser and favs.dat.
#include "tests/traymenu/TrayMenuFixture.h"

#include "platform/MenuArray.h"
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

std::vector<StationEntry> entries(const MenuArray& menu)
{
    return favoriteEntries(menu);
}

// Root ignores permission bits, so the folder is made immutable instead.
bool setFolderWritable(const QString& path, bool writable)
{
    if (geteuid() != 0)
        return QFile::setPermissions(path, writable ? QFile::Permissions(0x7700) : QFile::Permissions(0x5500));
    return QProcess::execute(QStringLiteral("chattr"), {writable ? "-i" : "+i", path}) == 0;
}
} // namespace

TEST_F(TrayMenuTest, AddActualSelectionNeedsAStationClickAndAddsEachTime)
{
    Form1& f = loadForm();
    click(*f.subfavs, 0);
    EXPECT_EQ(f.subfavs->count(), 3) << "nothing handled yet";

    addStations(*f.subgenre[7], {{"Jazz ...", kJazz}});
    click(*f.subgenre[7], 1);
    click(*f.subfavs, 0);
    click(*f.subfavs, 0);
    EXPECT_EQ(entries(*f.subfavs), (std::vector<StationEntry>{{"Jazz ...", kJazz}, {"Jazz ...", kJazz}}));
}

TEST_F(TrayMenuTest, AddActualSelectionIgnoresCommandItems)
{
    Form1& f = loadForm();
    emit f.subgenre[2]->menu()->aboutToShow();
    click(*f.subgenre[2], 0); // "Reload"
    ASSERT_EQ(f.actualSelection().tag, QStringLiteral("reload"));
    click(*f.subfavs, 0);
    EXPECT_EQ(f.subfavs->count(), 3);
}

TEST_F(TrayMenuTest, OrganiserRemovesCheckedRowsAndOkReplacesTheFavorites)
{
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\nB%#$http://a/b.pls\r\nC%#$http://a/c.pls\r\n");
    Form1& f = loadForm();
    EditFavs& organiser = f.editfavs();
    EXPECT_FALSE(organiser.isVisible());

    click(*f.subfavs, 1);
    ASSERT_TRUE(organiser.isVisible());
    EXPECT_EQ(organiser.rows(), entries(*f.subfavs));
    EXPECT_FALSE(organiser.Command1->isEnabled());

    organiser.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    organiser.ListView1->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(organiser.Command1->isEnabled());
    organiser.Command1->click();
    EXPECT_EQ(organiser.rows(), (std::vector<StationEntry>{{"B", "http://a/b.pls"}}));
    EXPECT_FALSE(organiser.Command1->isEnabled());
    EXPECT_EQ(f.subfavs->count(), 6) << "the menu changes only with OK";

    organiser.Command2->click();
    EXPECT_FALSE(organiser.isVisible());
    EXPECT_EQ(entries(*f.subfavs), (std::vector<StationEntry>{{"B", "http://a/b.pls"}}));
    click(*f.subfavs, 3);
    EXPECT_EQ(started_, QStringList{"http://a/b.pls"});
}

TEST_F(TrayMenuTest, OrganiserCancelLeavesTheMenu)
{
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\n");
    Form1& f = loadForm();
    click(*f.subfavs, 1);
    f.editfavs().ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.editfavs().Command1->click();
    f.editfavs().Command3->click();
    EXPECT_FALSE(f.editfavs().isVisible());
    EXPECT_EQ(entries(*f.subfavs), (std::vector<StationEntry>{{"A", "http://a/a.pls"}}));

    click(*f.subfavs, 1);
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
    const std::vector<StationEntry> expected = {
        {"First", "http://a/1.pls"},
        {"Rock & Roll", "http://a/rr.pls"},
        {"A very long favorite name that is not shortened at all in the menu", "http://a/long.pls"}};
    EXPECT_EQ(entries(*f.subfavs), expected);

    ASSERT_TRUE(f.writeFavorites());
    EXPECT_EQ(readFile(userData("favs.dat")),
              "First%#$http://a/1.pls\r\nRock & Roll%#$http://a/rr.pls\r\n"
              "A very long favorite name that is not shortened at all in the menu%#$http://a/long.pls\r\n");
    loadForm();
    EXPECT_EQ(entries(*form().subfavs), expected);
}

TEST_F(TrayMenuTest, NoFavoritesLeftDeletesTheFileAndTheShippedOneIsReadNextTime)
{
    writeFile(userData("favs.dat"), "Mine%#$http://a/mine.pls\r\n");
    writeFile(installData("favs.dat"), "Shipped%#$http://a/shipped.pls\r\n");
    Form1& f = loadForm();
    EXPECT_EQ(entries(*f.subfavs), (std::vector<StationEntry>{{"Mine", "http://a/mine.pls"}}));
    f.subfavs->truncate(kFirstFavorite);

    ASSERT_TRUE(f.writeFavorites());
    EXPECT_FALSE(QFile::exists(userData("favs.dat")));
    EXPECT_TRUE(f.writeFavorites()) << "nothing to delete is no failure";
    loadForm();
    EXPECT_EQ(entries(*form().subfavs), (std::vector<StationEntry>{{"Shipped", "http://a/shipped.pls"}}));
}

TEST_F(TrayMenuTest, UnwritableFolderKeepsTheOldFavoritesFile)
{
    const QByteArray old = "Old%#$http://a/old.pls\r\n";
    writeFile(userData("favs.dat"), old);
    Form1& f = loadForm();
    f.subfavs->append(QStringLiteral("New"), QStringLiteral("http://a/new.pls"));
    if (!setFolderWritable(globals().dataFolder(), false))
        GTEST_SKIP() << "cannot make a folder unwritable here";
    const bool written = f.writeFavorites();
    f.subfavs->truncate(kFirstFavorite);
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
    setMessageSink([&](const QString&, const QString&, MessageIcon) { written.push_back(form().writeFavorites()); });

    loadForm();

    EXPECT_EQ(written, std::vector<bool>{true});
    EXPECT_EQ(readFile(userData("favs.dat")), mine);
    EXPECT_EQ(entries(*form().subfavs), (std::vector<StationEntry>{{"Mine", "http://a/mine.pls"}}));
}
