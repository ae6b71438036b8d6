// Title notifications caught by a small notification server on a private
// session bus.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QFile>
#include <QTemporaryDir>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include "core/TextFile.h"
#include "desktop/DesktopIntegration.h"
#include "desktop/TitleNotifier.h"
#include "tests/desktop/BusFixture.h"
#include "tests/desktop/FakePlayerStatus.h"
#include "tests/support/TestServices.h"

namespace {
// org.freedesktop.Notifications as far as Notify goes: "replaces|summary|body"
// per call; it answers with the id replaced, or a new one, after answerDelayMs.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList notes;
    QList<QVariantMap> hints;
    int answerDelayMs = 0;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hintMap, int timeout,
                const QDBusMessage& message)
    {
        notes.append(QStringLiteral("%1|%2|%3").arg(replacesId).arg(summary, body));
        hints.append(hintMap);
        EXPECT_EQ(appName, QStringLiteral("Tunelark"));
        EXPECT_EQ(appIcon, QStringLiteral("tunelark"));
        EXPECT_TRUE(actions.isEmpty());
        EXPECT_EQ(timeout, -1);
        const uint id = replacesId != 0 ? replacesId : ++lastId_;
        if (answerDelayMs == 0)
            return id;
        message.setDelayedReply(true);
        const QDBusMessage reply = message.createReply(id);
        QTimer::singleShot(answerDelayMs, this, [this, reply] { connection_.send(reply); });
        return 0;
    }

public:
    void serveOn(const QDBusConnection& connection)
    {
        connection_ = connection;
        connection_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots);
        connection_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

private:
    QDBusConnection connection_{QStringLiteral("unset")};
    uint lastId_ = 40;
};

class TitleNotifierTest : public ::testing::Test, protected BusFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        server.serveOn(desktop);
    }

    // Notifications the server has seen once the program's calls are through.
    QStringList seen(qsizetype atLeast)
    {
        waitUntil([&] { return server.notes.size() >= atLeast; });
        // Nothing more on the way: a call to the server behind the program's own.
        QDBusConnection(program).call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                                     QStringLiteral("/org/freedesktop/DBus"),
                                                                     QStringLiteral("org.freedesktop.DBus"),
                                                                     QStringLiteral("GetId")),
                                      QDBus::BlockWithGui);
        QCoreApplication::processEvents();
        return server.notes;
    }

    FakePlayerStatus player;
    RecordingMessages messages;
    NotificationServer server;
};
} // namespace

TEST_F(TitleNotifierTest, EachNewTitleReplacesTheLastNotification)
{
    TitleNotifier notifier(player, program, true);
    player.start(QStringLiteral("Lark FM"), QStringLiteral("Miles Davis - So What"));
    seen(1);
    player.newTitle(QStringLiteral("Miles Davis - So What")); // no change
    player.newTitle(QStringLiteral("Bill Evans - Peace Piece"));
    seen(2);
    player.newTitle(QStringLiteral("Rock & <b>Roll</b>"));
    EXPECT_EQ(seen(3), (QStringList{"0|Miles Davis - So What|Lark FM", "41|Bill Evans - Peace Piece|Lark FM",
                                    "41|Rock & <b>Roll</b>|Lark FM"}));
    EXPECT_EQ(server.hints.first().value("desktop-entry").toString(), QStringLiteral("tunelark"));
}

TEST_F(TitleNotifierTest, NothingWhileTheWindowShowsTheTitleOrNothingPlays)
{
    TitleNotifier notifier(player, program, true);
    player.windowVisible = true;
    player.start(QStringLiteral("Lark FM"), QStringLiteral("Shown in the window"));
    player.windowVisible = false;
    player.newTitle({}); // no title
    player.stop();
    player.playing = false;
    player.newTitle(QStringLiteral("Stopped")); // not playing
    player.playing = true;
    player.newTitle(QStringLiteral("Now this one"));
    EXPECT_EQ(seen(1), QStringList{"0|Now this one|Lark FM"});
}

TEST_F(TitleNotifierTest, SwitchedOffInTheIniNothingIsSent)
{
    TitleNotifier notifier(player, program, false);
    player.start(QStringLiteral("Lark FM"), QStringLiteral("A - B"));
    player.newTitle(QStringLiteral("C - D"));
    EXPECT_TRUE(seen(0).isEmpty());
}

TEST_F(TitleNotifierTest, TitlesComingBeforeTheServerAnswersDoNotStack)
{
    server.answerDelayMs = 300;
    TitleNotifier notifier(player, program, true);
    player.start(QStringLiteral("Lark FM"), QStringLiteral("First"));
    waitUntil([&] { return server.notes.size() == 1; });
    player.newTitle(QStringLiteral("Second"));
    player.newTitle(QStringLiteral("Third"));
    // The newest title replaces the first notification once its id is known.
    EXPECT_EQ(seen(2), (QStringList{"0|First|Lark FM", "41|Third|Lark FM"}));
}

TEST_F(TitleNotifierTest, TheIniInTheUserFolderDecides)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeTextLines(folder.filePath("tunelark.ini"), {QStringLiteral("notify=0")}));
    {
        DesktopIntegration desktopSide(player, program, folder.path(), messages);
        EXPECT_TRUE(desktopSide.mediaPlayerRegistered());
        player.start(QStringLiteral("Lark FM"), QStringLiteral("Not shown"));
    }
    ASSERT_TRUE(QFile::remove(folder.filePath("tunelark.ini")));
    DesktopIntegration desktopSide(player, program, folder.path(), messages);
    EXPECT_TRUE(desktopSide.mediaPlayerRegistered()); // the name went with the first
    player.newTitle(QStringLiteral("Shown"));
    EXPECT_EQ(seen(1), QStringList{"0|Shown|Lark FM"});
}

TEST(TitleNotifierWithoutServer, TitlesBeforeTheServerComesAreDroppedQuietly)
{
    BusFixture fixture;
    ASSERT_TRUE(fixture.bus.isRunning());
    FakePlayerStatus player;
    TitleNotifier notifier(player, fixture.program, true);
    player.start(QStringLiteral("Lark FM"), QStringLiteral("First"));
    player.newTitle(QStringLiteral("Second"));
    // The failed calls come back as errors; then a server starts.
    const QDeadlineTimer errorsBack(500);
    while (!errorsBack.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    NotificationServer server;
    server.serveOn(fixture.desktop);
    player.newTitle(QStringLiteral("Third"));
    EXPECT_TRUE(BusFixture::waitUntil([&] { return !server.notes.isEmpty(); }));
    EXPECT_EQ(server.notes, QStringList{"0|Third|Lark FM"});
}

#include "TitleNotifierTest.moc"
