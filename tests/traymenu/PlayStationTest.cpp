// Starting a station: the playlist download into the temporary playlist and
// the hand-over to the chosen player.
#include "tests/traymenu/TrayMenuFixture.h"

#include "core/Globals.h"
#include "core/MenuModel.h"
#include "playback/Player.h"
#include "playback/PlayerWindow.h"
#include "playback/StreamPlayer.h"
#include "playback/VolumeForm.h"
#include "traymenu/FavoritesList.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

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
    f.player().playstation(url(QStringLiteral("/list.pls")));
    EXPECT_EQ(shell_.commands, QStringList{"/opt/player/run \"" + tmp("pls") + "\""});
    EXPECT_TRUE(shell_.opened.isEmpty());

    globals().player = 2;
    f.player().playstation(url(QStringLiteral("/list.pls")));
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
    FixtureHttpServer::Route missing;
    missing.status = 404;
    missing.body = "<html><body>Not Found</body></html>";
    server_.setRoute(QStringLiteral("/missing.pls"), missing);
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
        {url(QStringLiteral("/missing.pls")), QStringLiteral("Not Online or Site unreachable")},
    };
    for (const auto& c : cases) {
        messages_.texts.clear();
        f.player().playstation(c.url);
        EXPECT_EQ(messages_.texts, QStringList{c.message}) << c.url.toStdString();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunelark"));
    }
    EXPECT_EQ(readFile(tmp("pls")), "kept");
    EXPECT_TRUE(shell_.opened.isEmpty());
}

TEST_F(PlayStationTest, AnAddressAnsweringWithAudioIsTheOneStream)
{
    // A radio stream never ends: the playlist download must stop at its head.
    const QString php = QStringLiteral("/tune.php?id=3");
    FixtureHttpServer::Route stream;
    stream.body = QByteArray(64 * 1024, '\xFF');
    stream.sentBytes = 4096;
    stream.holdOpen = true;
    stream.contentType = "audio/mpeg";
    server_.setRoute(php, stream);
    FixtureHttpServer::Route ogg = stream;
    ogg.contentType = "application/ogg";
    server_.setRoute(QStringLiteral("/live"), ogg);
    // A playlist served with an audio playlist type is a playlist all the same.
    FixtureHttpServer::Route pls;
    pls.body = "[playlist]\nFile1=http://127.0.0.1:9/s?sid=1\n";
    pls.contentType = "audio/x-scpls";
    server_.setRoute(QStringLiteral("/list.php?x=1"), pls);
    Form1& f = loadForm();
    download_->http.setTimeoutSeconds(30);

    for (const QString& target : {php, QStringLiteral("/live")}) {
        QElapsedTimer clock;
        clock.start();
        f.player().playstation(url(target));
        EXPECT_LT(clock.elapsed(), 10000) << target.toStdString();
        EXPECT_FALSE(QFile::exists(tmp("pls")));
        EXPECT_EQ(readFile(tmp("m3u")), "#EXTM3U\r\n" + url(target).toUtf8() + "\r\n\r\n");
    }
    EXPECT_TRUE(messages_.texts.isEmpty());

    f.player().playstation(url(QStringLiteral("/list.php?x=1")));
    EXPECT_FALSE(QFile::exists(tmp("m3u")));
    EXPECT_EQ(readFile(tmp("pls")), "[playlist]\r\nFile1=http://127.0.0.1:9/s?sid=1\r\n\r\n");
}

TEST_F(PlayStationTest, AnIcyAnswerIsTheOneStreamToo)
{
    // A SHOUTcast server answers "ICY 200 OK" and streams for good.
    QTcpServer radio;
    ASSERT_TRUE(radio.listen(QHostAddress::LocalHost));
    QObject::connect(&radio, &QTcpServer::newConnection, &radio, [&radio] {
        QTcpSocket* client = radio.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, client, [client] {
            client->readAll();
            client->write("ICY 200 OK\r\nicy-name: Lark\r\nicy-metaint: 8192\r\ncontent-type: audio/mpeg\r\n\r\n");
            client->write(QByteArray(16384, '\xFF'));
        });
    });
    Form1& f = loadForm();
    download_->http.setTimeoutSeconds(30);
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(radio.serverPort());
    QElapsedTimer clock;
    clock.start();
    f.player().playstation(address);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(readFile(tmp("m3u")), "#EXTM3U\r\n" + address.toUtf8() + "\r\n\r\n");
    EXPECT_TRUE(messages_.texts.isEmpty()) << messages_.texts.join(u'|').toStdString();
}

TEST_F(PlayStationTest, InternalPlayerGetsTheStreamsTheStationAndTheSettings)
{
    writeFile(globals().userFolder + QStringLiteral("/settings.cfg"),
              "player=2\r\nvolume=5000\r\nplayerwin_left=1500\r\nplayerwin_top=3000\r\n");
    server_.setBody(QStringLiteral("/two.pls"),
                    "[playlist]\nFile1=http://127.0.0.1:9/a\nTitle1=file one\nFile2=http://127.0.0.1:9/b?sid=2\n");
    Form1& f = loadForm();
    Player& player = f.player();
    EXPECT_EQ(player.volumeForm()->value(), 5000);
    EXPECT_EQ(player.window()->knobLeftTwips(), 724);
    EXPECT_EQ(player.window()->pos(), QPoint(100, 200));
    EXPECT_FALSE(f.menus.subplayerplay->isEnabled()); // no playlist yet

    addStations(*f.menus.subgenre[2], {{"Two Streams", url(QStringLiteral("/two.pls"))}});
    click(*f.menus.subgenre[2], 1);
    EXPECT_EQ(f.menus.substream->count(), 2);
    EXPECT_EQ(f.menus.substream->tag(1), QStringLiteral("http://127.0.0.1:9/b?sid=2"));
    EXPECT_EQ(f.menus.substream->caption(1), QStringLiteral("Stream 2"));
    EXPECT_TRUE(f.menus.subplayerplay->isEnabled());
    EXPECT_EQ(player.window()->lbstation->text(), QStringLiteral("Two Streams"));
    EXPECT_EQ(player.streamPlayer().lastUrl(), QStringLiteral("http://127.0.0.1:9/a"));
    EXPECT_TRUE(shell_.opened.isEmpty());

    // A language reaches the player window.
    Texts german = f.texts();
    german.set(TextId::OnTop, QStringLiteral("Immer oben"));
    german.set(TextId::Minimize, QStringLiteral("Verkleinern"));
    static_cast<TranslatableWindow&>(f).applyTexts(german);
    EXPECT_EQ(player.window()->subontop->text(), QStringLiteral("Immer oben"));
    EXPECT_EQ(player.window()->submini->text(), QStringLiteral("Verkleinern"));

    const MainSettings written = f.settingsForWriting();
    EXPECT_EQ(written.playerwinLeft, std::optional<double>(1500.0));
    EXPECT_EQ(written.playerwinTop, std::optional<double>(3000.0));
    EXPECT_EQ(written.volume, 5000);
}

// The player window's own menu offers a vote only with a directory that
// takes votes; a vote before any station is known says why nothing was sent.
TEST_F(TrayMenuTest, AVoteChosenDuringAClicksDownloadIsNotSentInsideIt)
{
    siteConfig().directoryApi = DirectoryApi::RadioBrowser;
    siteConfig().radioBrowser = server_.baseAddress();
    Form1& f = loadForm();
    PlayerWindow* window = f.player().window();
    ASSERT_NE(window, nullptr);
    addStations(*f.menus.subfavs, {{"A", QStringLiteral("http://127.0.0.1:9/a.pls")}});
    messages_.texts.clear();
    download_->onStart = [&](const QString&) {
        download_->onStart = nullptr;
        window->subvote->trigger();
    };
    click(*f.menus.subfavs, kFirstFavorite);
    EXPECT_EQ(messages_.texts, QStringList{});
    EXPECT_TRUE(download_->requested.filter(QStringLiteral("/json/vote/")).isEmpty());
    EXPECT_TRUE(f.isEnabled()); // the click's end gave the menus back
}

TEST_F(TrayMenuTest, ThePlayerMenuOffersAVoteOnlyWithTheRadioBrowserDirectory)
{
    for (const DirectoryApi api : {DirectoryApi::Page, DirectoryApi::RadioBrowser}) {
        const bool votes = api == DirectoryApi::RadioBrowser;
        SCOPED_TRACE(votes ? "radio-browser" : "page");
        siteConfig().directoryApi = api;
        siteConfig().radioBrowser = server_.baseAddress();
        Form1& f = loadForm();
        PlayerWindow* window = f.player().window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->subvote->isVisible(), votes);
        EXPECT_EQ(window->mnupop->actions().contains(window->subvote), true);
        EXPECT_EQ(window->subvote->text(), QStringLiteral("Vote for this station"));
        messages_.texts.clear();
        window->subvote->trigger();
        EXPECT_EQ(messages_.texts, votes ? QStringList{Texts::builtIn(TextId::VoteUnknownStation)} : QStringList{});
        EXPECT_TRUE(server_.requests().filter(QStringLiteral("/json/vote/")).isEmpty());
    }
}
