// What a hand-off notification does to the "Own" submenu, case by case.
#include "tests/handoff/HandoffFixture.h"

#include "handoff/HandoffWindow.h"
#include "traymenu/FavoritesList.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <optional>

namespace {
struct RebuildCase {
    const char* name;
    std::optional<QByteArray> userFile;    // written after the form's load
    std::optional<QByteArray> installFile; // likewise
    unsigned code;
    int maxchar;
    QStringList captions;
    bool headShown;
    bool expired;
};

const QByteArray kOne = "Radio One%#$http://a/one.pls\r\n";
} // namespace

TEST_F(HandoffTest, NotificationRebuildsTheSubmenuFromTheUserFileOnly)
{
    const RebuildCase cases[] = {
        {"code 2 does nothing", kOne, std::nullopt, 2, 50, {"leer"}, false, false},
        {"code 0 does nothing", kOne, std::nullopt, 0, 50, {"leer"}, false, false},
        {"highest code does nothing", kOne, std::nullopt, 0xffffffffu, 50, {"leer"}, false, false},
        {"hidden head becomes visible", kOne, std::nullopt, 1, 50, {"Radio One"}, true, false},
        {"expired line skipped",
         "Old%#$http://a/old.pls%#$20260109\r\nToday%#$http://a/today.pls%#$20260110\r\nNew%#$http://a/new.pls\r\n",
         std::nullopt, 1, 50, {"Today", "New"}, true, true},
        {"long title shortened as a station's", "A title far longer than twenty%#$http://a/long.pls\r\n",
         std::nullopt, 1, 20, {"A title far long ..."}, true, false},
        {"installation folder not consulted", std::nullopt, kOne, 1, 50, {"leer"}, false, false},
        {"file under 2 bytes: placeholder, head shown", "x", std::nullopt, 1, 50, {"leer"}, true, false},
        {"malformed lines skipped", "no separator\r\nx\r\nTwo%#$http://a/two.pls\r\n", std::nullopt, 1, 50, {"Two"},
         true, false},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(userData("special.dat"));
        QFile::remove(installData("special.dat"));
        Form1& f = loadWithWindows(c.maxchar);
        windows().loadHandoff(QDBusConnection(QStringLiteral("no bus")));
        ASSERT_FALSE(f.menus.mgenrespecial->isVisible());
        if (c.userFile)
            writeFile(userData("special.dat"), *c.userFile);
        if (c.installFile)
            writeFile(installData("special.dat"), *c.installFile);

        windows().handoff()->handoffProc(c.code);

        EXPECT_EQ(captions(*f.menus.subspecial), c.captions);
        EXPECT_EQ(f.menus.mgenrespecial->isVisible(), c.headShown);
        EXPECT_EQ(f.menus.mgenrespecial->isEnabled(), c.headShown);
        EXPECT_EQ(f.menus.specialtrenner->isVisible(), c.headShown);
        EXPECT_EQ(f.specialsExpired(), c.expired);
    }
}

TEST_F(HandoffTest, RebuildReplacesEveryEarlierEntryAndKeepsFullTitlesForTheRewrite)
{
    writeFile(userData("special.dat"), "First%#$http://a/1.pls\r\nSecond%#$http://a/2.pls\r\nThird%#$http://a/3.pls\r\n");
    Form1& f = loadWithWindows(10);
    windows().loadHandoff(QDBusConnection(QStringLiteral("no bus")));
    ASSERT_EQ(captions(*f.menus.subspecial), (QStringList{"First", "Second", "Third"}));

    // A sender's 130 KB title: the menu shows a station's length of it.
    const QByteArray huge = "A much longer title" + QByteArray(130 * 1024, 'x');
    writeFile(userData("special.dat"), huge + "%#$http://a/long.pls\r\nGone%#$http://a/g.pls%#$20000101\r\n");
    windows().handoff()->handoffProc(1);
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"A much ..."});
    EXPECT_EQ(f.menus.subspecial->tag(0), QStringLiteral("http://a/long.pls"));

    // The shutdown rewrite after the expiry keeps the full title.
    ASSERT_TRUE(f.writeSpecials());
    EXPECT_EQ(readFile(userData("special.dat")), huge + "%#$http://a/long.pls\r\n");
}

TEST_F(HandoffTest, WindowIsHiddenAndNamedForSenders)
{
    loadWithWindows();
    windows().loadHandoff(QDBusConnection(QStringLiteral("no bus")));
    HandoffWindow* window = windows().handoff();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("vivurezozu"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("vozivur"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isLoaded()); // no bus: the program runs on without hand-off
}

TEST_F(HandoffTest, NotificationBeforeTheLoadRebuildsEarlyAndTheLoadReadsTheListAgain)
{
    writeFile(userData("special.dat"), "Early%#$http://a/early.pls\r\n");
    Form1 f(Form1Services{*download_, shell_, messages_, clock_, audio_, tray_});
    AuxiliaryWindows windows(f, shell_);
    windows.loadHandoff(QDBusConnection(QStringLiteral("no bus")));
    windows.handoff()->handoffProc(1);
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"Early"});
    EXPECT_TRUE(f.menus.mgenrespecial->isVisible());

    writeFile(userData("special.dat"), "Early%#$http://a/early.pls\r\nLater%#$http://a/later.pls\r\n");
    f.load();
    EXPECT_EQ(captions(*f.menus.subspecial), (QStringList{"Early", "Later"}));
}

TEST_F(HandoffTest, AFloodOfRequestsSharesOneRebuildThatShowsTheLastFile)
{
    writeFile(userData("special.dat"), "First%#$http://a/1.pls\r\n");
    Form1& f = loadWithWindows();
    windows().loadHandoff(QDBusConnection(QStringLiteral("no bus")));
    HandoffWindow& window = *windows().handoff();
    const int before = window.rebuilds();
    int answered = 0;
    QStringList seenByLast;
    for (int i = 0; i < 10000; ++i)
        window.requestRebuild([&] {
            ++answered;
            seenByLast = captions(*f.menus.subspecial);
        });
    // The last caller wrote after the others had called.
    writeFile(userData("special.dat"), "First%#$http://a/1.pls\r\nLast%#$http://a/last.pls\r\n");
    EXPECT_EQ(answered, 0) << "no caller is answered before its rebuild";

    const QDeadlineTimer deadline(20000);
    while (answered == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window.rebuilds() - before, 1);
    EXPECT_EQ(answered, 10000);
    EXPECT_EQ(seenByLast, (QStringList{"First", "Last"}));
}

// Code 2 after another program changed favs.dat, code 3 before a script
// reads it: the menu and the file meet, the run's additions on top.
TEST_F(HandoffTest, FavoritesCodesShowTheFileAndWriteTheMenusAdditions)
{
    writeFile(userData("favs.dat"), "A%#$http://a/a.pls\r\n");
    Form1& f = loadWithWindows(50);
    windows().loadHandoff(QDBusConnection(QStringLiteral("no bus")));
    f.menus.subfavs->append(QStringLiteral("Run"), QStringLiteral("http://a/run.pls"));
    const QByteArray imported = "A%#$http://a/a.pls\r\nB%#$http://a/b.pls\r\n";
    writeFile(userData("favs.dat"), imported);
    const auto shown = [&] {
        QStringList names;
        for (const Station& favorite : favoriteEntries(*f.menus.subfavs))
            names << favorite.caption;
        return names;
    };

    windows().handoff()->handoffProc(2);
    EXPECT_EQ(shown(), (QStringList{"A", "B", "Run"}));
    EXPECT_EQ(readFile(userData("favs.dat")), imported);

    windows().handoff()->handoffProc(3);
    EXPECT_EQ(readFile(userData("favs.dat")), imported + "Run%#$http://a/run.pls\r\n");
    EXPECT_EQ(shown(), (QStringList{"A", "B", "Run"}));
}
