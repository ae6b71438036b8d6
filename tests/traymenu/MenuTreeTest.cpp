// The menu tree as the main form builds it, and the control arrays' rules as
// the form uses them.
#include "tests/traymenu/TrayMenuFixture.h"
#include "traymenu/EditFavs.h"


#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <cmath>

namespace {
struct ActionCase {
    const char* name;
    const char* caption; // nullptr for a separator
    bool visible;
    bool enabled;
};

const ActionCase kActions[] = {
    {"specialtrenner", nullptr, false, true},
    {"mgenrespecial", "Own", false, false},
    {"trenn4favs", nullptr, true, true},
    {"mgenrefavs", "Favorites", true, true},
    {"mgenretrenner", nullptr, true, true},
    {"mgenreall", "Reload all", true, true},
    {"mnubitrate", "Bandwidth", true, true},
    {"ptrenn", nullptr, true, true},
    {"subplayerplay", "Play", true, false}, // no playlist yet
    {"subplayerstop", "Stop", true, false},
    {"mnurecordstream", "Record", false, true},
    {"playertrenner", nullptr, true, true},
    {"mnuplayervolume", "Volume", true, true},
    {"ptrenner2", nullptr, true, true},
    {"mnuplayerwindow", "Open Window", true, true},
    {"subplayerstream", "Select Stream", false, true},
    {"trenn3", nullptr, true, true},
    {"mnusetup", "Settings", true, true},
    {"trenn1", nullptr, true, true},
    {"mnuabout", "About", true, true},
    {"trenxx", nullptr, true, true},
    {"mnuquit", "Quit", true, true},
};

QStringList actionNames(const QMenu* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions())
        names.append(action->objectName());
    return names;
}
} // namespace

TEST_F(TrayMenuTest, BuildsTheMenuTreeWithItsCaptionsAndStates)
{
    Form1& f = loadForm();
    for (const ActionCase& expected : kActions) {
        SCOPED_TRACE(expected.name);
        const auto* action = f.findChild<QAction*>(QLatin1String(expected.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isSeparator(), expected.caption == nullptr);
        if (expected.caption) {
            EXPECT_EQ(action->text(), QLatin1String(expected.caption));
        }
        EXPECT_EQ(action->isVisible(), expected.visible);
        if (expected.visible) {
            EXPECT_EQ(action->isEnabled(), expected.enabled); // Qt counts hidden actions as disabled
        }
    }
    EXPECT_FALSE(f.menus.mainmenu->menuAction()->isVisible());
    EXPECT_EQ(f.menus.mainmenu->title(), QStringLiteral("Menu"));
    EXPECT_EQ(actionNames(f.menus.mainmenu),
              (QStringList{"genremenu", "mnubitrate", "ptrenn", "mnuplayer", "trenn3", "mnusetup", "trenn1",
                           "mnuabout", "trenxx", "mnuquit"}));
    EXPECT_EQ(f.menus.genremenu->title(), QStringLiteral("Genres"));
    EXPECT_EQ(f.menus.mnuplayer->title(), QStringLiteral("Player"));
}

TEST_F(TrayMenuTest, GenreHeadsComeBeforeTheSpecialsAndEachOpensItsStationSubmenu)
{
    Form1& f = loadForm();
    const QList<QAction*> items = f.menus.genremenu->actions();
    ASSERT_EQ(items.size(), kGenreCount + 6);
    ASSERT_EQ(f.menus.mgenre->count(), kGenreCount);
    for (int i = 0; i < kGenreCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i], action(f.menus.mgenre, i));
        EXPECT_EQ(f.menus.mgenre->caption(i), QLatin1String(genreCaptions[size_t(i)]));
        EXPECT_EQ(f.menus.mgenre->tag(i), QLatin1String(genreKeys[size_t(i)]));
        EXPECT_EQ(action(f.menus.mgenre, i)->menu(), f.menus.menu(f.menus.subgenre[size_t(i)]));
        const bool search = i == kSearchGenre;
        EXPECT_EQ(f.menus.subgenre[size_t(i)]->count(), 1);
        EXPECT_EQ(f.menus.subgenre[size_t(i)]->caption(0), search ? "New Search" : "Reload");
        EXPECT_EQ(f.menus.subgenre[size_t(i)]->tag(0), search ? "search" : "reload");
    }
    EXPECT_EQ(items[kGenreCount], f.menus.specialtrenner);

    EXPECT_EQ(f.menus.subfavs->count(), 3);
    EXPECT_EQ(f.menus.subfavs->caption(0), QStringLiteral("Add Actual Selection"));
    EXPECT_EQ(f.menus.subfavs->caption(1), QStringLiteral("Organize Favorites"));
    EXPECT_TRUE(action(f.menus.subfavs, 2)->isSeparator());
    EXPECT_EQ(f.menus.subspecial->caption(0), QStringLiteral("leer"));
    EXPECT_EQ(f.menus.substream->caption(0), QStringLiteral("stream 1"));
    EXPECT_EQ(f.menus.substream->tag(0), QString());
}

TEST_F(TrayMenuTest, OpeningAGenreHeadMakesItTheCurrentGenre)
{
    Form1& f = loadForm();
    emit f.menus.menu(f.menus.subgenre[7])->aboutToShow();
    EXPECT_EQ(f.directory().currentGenre(), 7);
    emit f.menus.menu(f.menus.subgenre[kSearchGenre])->aboutToShow();
    EXPECT_EQ(f.directory().currentGenre(), kSearchGenre);
}

TEST_F(TrayMenuTest, BandwidthChecksOneClassAndReloadsNothing)
{
    Form1& f = loadForm();
    ASSERT_EQ(f.menus.subbit->count(), kBandwidthCount);
    EXPECT_TRUE(f.menus.subbit->isChecked(0));
    EXPECT_EQ(f.menus.subbit->caption(5), QStringLiteral("DSL/Cable/Lan"));
    click(*f.menus.subbit, 3);
    for (int i = 0; i < kBandwidthCount; ++i)
        EXPECT_EQ(f.menus.subbit->isChecked(i), i == 3) << i;
    EXPECT_EQ(f.menus.bandwidthIndex(), 3);
    click(*f.menus.subbit, 3);
    EXPECT_TRUE(f.menus.subbit->isChecked(3));
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(TrayMenuTest, SettingsFileChoosesGenresBandwidthAndButtons)
{
    writeFile(globals().userFolder + QStringLiteral("/settings.cfg"),
              "genre=1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0\r\nbitrate=4\r\nmaxentry=35\r\n"
              "leftmouse=1\r\nrightmouse=2\r\nplayerwin_left=1200\r\n");
    Form1& f = loadForm();
    EXPECT_FALSE(f.menus.mgenre->isVisible(1));
    EXPECT_FALSE(f.menus.mgenre->isVisible(19));
    EXPECT_TRUE(f.menus.mgenre->isVisible(2));
    EXPECT_EQ(f.menus.bandwidthIndex(), 4);
    EXPECT_EQ(f.menus.maxentry, QStringLiteral("35"));
    EXPECT_EQ(globals().leftmouse, 1);
    EXPECT_EQ(globals().rightmouse, 2);

    const MainSettings written = f.settingsForWriting();
    EXPECT_FALSE(written.genreVisible[1]);
    EXPECT_TRUE(written.bitrateChecked[4]);
    EXPECT_FALSE(written.bitrateChecked[0]);
    EXPECT_EQ(written.maxentry, QStringLiteral("35"));
    ASSERT_TRUE(written.playerwinLeft.has_value());
    EXPECT_EQ(*written.playerwinLeft, 1200.0);
    // The edge the file did not hold is the window's design place, a whole number of twips.
    ASSERT_TRUE(written.playerwinTop.has_value());
    EXPECT_EQ(*written.playerwinTop, std::round(*written.playerwinTop));
}

TEST_F(TrayMenuTest, QuitAsksForTheUnload)
{
    Form1& f = loadForm();
    int requests = 0;
    QObject::connect(&f, &Form1::unloadRequested, [&] { ++requests; });
    f.menus.mnuquit->trigger();
    EXPECT_EQ(requests, 1);
}

TEST_F(TrayMenuTest, LoadRunsLanguageIconAudioAndSplashInThatOrder)
{
    writeFile(userData("favs.dat"), "Fav%#$http://a/fav.pls\r\n");
    Form1& f = loadForm();
    EXPECT_EQ(loadSteps_, (QStringList{"language", "audio after icon", "splash"}));
    EXPECT_TRUE(server_.requests().isEmpty()) << "no reload unless configured";
    EXPECT_NE(f.reloadform(), nullptr);
    f.freeAudio();
    EXPECT_EQ(audio_.releases, 1);
}

TEST_F(TrayMenuTest, ReloadOnStartupReloadsTheVisibleGenres)
{
    writeFile(globals().userFolder + QStringLiteral("/settings.cfg"),
              "reloadonstartup=1\r\ngenre=1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1\r\n");
    Form1& f = loadForm();
    EXPECT_EQ(loadSteps_.last(), QStringLiteral("splash"));
    ASSERT_FALSE(server_.requests().isEmpty());
    EXPECT_TRUE(server_.requests()[0].contains(QStringLiteral("sgenre=TopTen")));
    for (const QString& request : server_.requests())
        EXPECT_FALSE(request.contains(QStringLiteral("Classical"))) << request.toStdString();
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(TrayMenuTest, ToolWindowsAreLoadedOnTheirFirstUseNotAtStart)
{
    const auto windowsOf = [](const char* className) {
        int count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            count += window->inherits(className) ? 1 : 0;
        return count;
    };
    const char* const tools[] = {"Form2", "EditFavs", "ReloadForm", "PlayerWindow", "VolumeForm"};
    std::vector<int> before;
    for (const char* tool : tools)
        before.push_back(windowsOf(tool));
    writeFile(globals().userFolder + QStringLiteral("/settings.cfg"), "playerwin_left=1500\r\nplayerwin_top=3000\r\n");
    Form1& f = loadForm();
    for (size_t i = 0; i < std::size(tools); ++i)
        EXPECT_EQ(windowsOf(tools[i]), before[i]) << tools[i] << " was loaded at start";
    EXPECT_EQ(f.settingsDialogIfLoaded(), nullptr);
    // The player window's place is kept for the settings all the same.
    const MainSettings kept = f.settingsForWriting();
    EXPECT_EQ(kept.playerwinLeft, 1500);
    EXPECT_EQ(kept.playerwinTop, 3000);
    EXPECT_EQ(f.player().loadedWindow(), nullptr);

    f.menus.subfavs->click(1); // "Organize Favorites"
    EXPECT_EQ(windowsOf("EditFavs"), before[1] + 1);
    EXPECT_TRUE(f.editfavs().isVisible());
    f.menus.mnusetup->trigger();
    ASSERT_NE(f.settingsDialogIfLoaded(), nullptr);
    EXPECT_TRUE(f.settingsDialogIfLoaded()->isVisible());
}

TEST_F(TrayMenuTest, MissingDataFolderIsCreatedAndNothingShippedIsRead)
{
    QDir(globals().dataFolder()).removeRecursively();
    writeFile(installData("favs.dat"), "Shipped%#$http://a/shipped.pls\r\n");
    writeFile(installData("special.dat"), "Shipped%#$http://a/shipped.pls\r\n");
    Form1& f = loadForm();
    EXPECT_TRUE(QDir(globals().dataFolder()).exists());
    EXPECT_EQ(f.menus.subfavs->count(), 3);
    EXPECT_FALSE(f.menus.mgenrespecial->isVisible());
}
