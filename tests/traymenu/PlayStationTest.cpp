// Starting a station: the playlist download into the temporary playlist and
// the hand-over to the chosen player.
#include "tests/traymenu/TrayMenuFixture.h"

#include "core/Globals.h"
#include "traymenu/PlayStation.h"

#include <QFile>

TEST(PlaylistFile, ExtensionComesFromTheAddressOnlyWhenItIsPlain)
{
    const struct {
        const char* url;
        const char* ext;
    } cases[] = {
        {"http://host/list.pls", "pls"},
        {"http://host/list.m3u", "m3u"},
        {"http://host/LIST.M3U", "m3u"},
        {"http://host/list.", "pls"},
        {"http://host/tune.php?id=3", "pls"},
        {"http://host/a.pls/../../../etc/evil", "pls"},
        {"http://host/x.m3u%2F..%2Fevil", "pls"},
        {"http://host/x.a b", "pls"},
        {"http://host/list.asx", "asx"},
        {"", "pls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlistExtension(QLatin1String(c.url)), QLatin1String(c.ext)) << c.url;
}

TEST(PlaylistFile, LineEndsBecomeCrLfAndOneCloses)
{
    const struct {
        QByteArray body;
        QByteArray file;
    } cases[] = {
        {"", "\r\n"},
        {"[playlist]\nFile1=http://a/s\n", "[playlist]\r\nFile1=http://a/s\r\n\r\n"},
        {"already\r\ncrlf", "already\r\ncrlf\r\n"},
        {"\n\n", "\r\n\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlistFileBytes(c.body), c.file) << c.body.toStdString();
}

TEST(PlaylistFile, PlayerCommandGetsTheQuotedPath)
{
    EXPECT_EQ(playerCommand(QStringLiteral("/usr/bin/player %1"), QStringLiteral("/home/u/tmpdata.pls")),
              QStringLiteral("/usr/bin/player \"/home/u/tmpdata.pls\""));
    EXPECT_EQ(playerCommand(QStringLiteral("p --a %1 --b %1"), QStringLiteral("/t")),
              QStringLiteral("p --a \"/t\" --b \"/t\""));
}

class PlayStationTest : public TrayMenuTest {
protected:
    void SetUp() override
    {
        TrayMenuTest::SetUp();
        download_->recordStarts = false;
    }
    QString tmp(const char* ext) const { return globals().userFolder + QStringLiteral("/tmpdata.") + QLatin1String(ext); }
    QString url(const QString& target) const { return server_.baseAddress() + target; }
};

TEST_F(PlayStationTest, StationClickStoresThePlaylistAndOpensIt)
{
    server_.setBody(QStringLiteral("/radio.m3u"), "#EXTM3U\nhttp://127.0.0.1:9/stream\n");
    writeFile(tmp("pls"), "old");
    Form1& f = loadForm();
    addStations(*f.menus.subgenre[4], {{"Country", url(QStringLiteral("/radio.m3u"))}});

    click(*f.menus.subgenre[4], 1);

    EXPECT_FALSE(QFile::exists(tmp("pls")));
    EXPECT_EQ(readFile(tmp("m3u")), "#EXTM3U\r\nhttp://127.0.0.1:9/stream\r\n\r\n");
    EXPECT_EQ(shell_.opened, QStringList{tmp("m3u")});
    EXPECT_TRUE(f.menus.subgenre[4]->isChecked(1));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunelark"));
    EXPECT_TRUE(messages_.texts.isEmpty());
}

TEST_F(PlayStationTest, PlayerCommandRunsWithThePlaylist)
{
    server_.setBody(QStringLiteral("/list.pls"), "[playlist]\nFile1=http://127.0.0.1:9/s\n");
    Form1& f = loadForm();
    globals().player = 1;
    globals().playerpath = QStringLiteral("/opt/player/run %1");
    f.playstation(url(QStringLiteral("/list.pls")));
    EXPECT_EQ(shell_.commands, QStringList{"/opt/player/run \"" + tmp("pls") + "\""});
    EXPECT_TRUE(shell_.opened.isEmpty());

    globals().player = 2;
    f.playstation(url(QStringLiteral("/list.pls")));
    EXPECT_EQ(shell_.commands.size(), 1);
    EXPECT_TRUE(QFile::exists(tmp("pls")));
}

TEST_F(PlayStationTest, FailuresAreToldAndNothingIsOpened)
{
    FixtureHttpServer::Route dropped;
    dropped.dropConnection = true;
    server_.setRoute(QStringLiteral("/dropped.pls"), dropped);
    FixtureHttpServer::Route slow;
    slow.body = "[playlist]\n";
    slow.delayMs = 4000;
    server_.setRoute(QStringLiteral("/slow.pls"), slow);
    writeFile(tmp("pls"), "kept");
    Form1& f = loadForm();
    download_->http.setTimeoutSeconds(1);

    const struct {
        QString url;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Can't Connect. Error in Datafile")},
        {url(QStringLiteral("/dropped.pls")), QStringLiteral("Not Online or Site unreachable")},
        {url(QStringLiteral("/slow.pls")), QStringLiteral("Timeout Error")},
    };
    for (const auto& c : cases) {
        messages_.texts.clear();
        f.playstation(c.url);
        EXPECT_EQ(messages_.texts, QStringList{c.message}) << c.url.toStdString();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunelark"));
    }
    EXPECT_EQ(readFile(tmp("pls")), "kept");
    EXPECT_TRUE(shell_.opened.isEmpty());
}
