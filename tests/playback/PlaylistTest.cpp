// Playlist rules: the kind a body is, the temporary file's name, the stream
// lines of PLS and M3U files, and the stream list with its menu items.
#include "core/DirectoryModels.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "core/PlaylistExchange.h"
#include "playback/AudioLibrary.h"
#include "playback/Player.h"
#include "playback/PlayerMenuView.h"
#include "playback/Playlist.h"
#include "playback/StreamPlayer.h"
#include "tests/support/NoServices.h"
#include "tests/support/TestServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "QtPrinting.h"

namespace {

TEST(PlaylistStreams, StreamLinesByKind)
{
    const QStringList pls = {"[playlist]",
                             "NumberOfEntries=4",
                             "File1=http://a/x",
                             "Title1=Lifestyle radio",
                             "Title2=my profile=file",
                             "FILE2=http://b/listen?sid=1&type=mp3",
                             "file3 without value",
                             "Length1=-1",
                             "  file4 = http://c/z  ",
                             "File5="};
    const QStringList m3u = {"#EXTM3U", "#EXTINF:-1,Radio", "http://c/z", "ab", "", "  http://d/y  ", "\x01\x02\x03bin"};
    const struct {
        const char* name;
        QStringList lines;
        QString ext;
        QStringList expected;
    } cases[] = {
        {"pls: every FileN= key to the end of its line, titles never",
         pls,
         "pls",
         {"http://a/x", "http://b/listen?sid=1&type=mp3", "http://c/z"}},
        {"kind in capitals", pls, "PLS", {"http://a/x", "http://b/listen?sid=1&type=mp3", "http://c/z"}},
        {"m3u skips comments, short lines and binary", m3u, "m3u", {"http://c/z", "http://d/y"}},
        {"other kinds have no streams", m3u, "txt", {}},
        {"pls without stream lines", {"[playlist]", "NumberOfEntries=0"}, "pls", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlistStreams(c.lines, c.ext), c.expected) << c.name;
}

TEST(PlaylistStreams, TextInAnyEncodingAndLineEnd)
{
    const QByteArray crOnly = "[playlist]\rFile1=http://a/x\rFile2=http://b/y\r";
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("#EXTM3U\r\nhttp://u/16\r\n")) {
        utf16.append(c);
        utf16.append('\0');
    }
    EXPECT_EQ(playlistStreams(playlistTextLines(crOnly), "pls"), (QStringList{"http://a/x", "http://b/y"}));
    EXPECT_EQ(playlistStreams(playlistTextLines(utf16), "m3u"), QStringList{"http://u/16"});
    EXPECT_EQ(playlistKindOf(utf16), QStringLiteral("m3u"));
    EXPECT_EQ(playlistStreams(playlistTextLines("\xEF\xBB\xBFhttp://bom/x\n"), "m3u"), QStringList{"http://bom/x"});
    // One Latin-1 title does not turn the UTF-8 addresses of the same file into Latin-1.
    const QByteArray mixed = "[playlist]\r\nTitle1=Caf\xE9\r\nFile1=http://b\xC3\xBCro.example/s\r\n";
    EXPECT_EQ(playlistStreams(playlistTextLines(mixed), "pls"), QStringList{QStringLiteral("http://b\u00FCro.example/s")});
}

TEST(PlaylistFile, NameFollowsTheAddressThenTheBody)
{
    const struct {
        const char* url;
        QByteArray body;
        const char* ext;
    } cases[] = {
        {"http://host/list.pls", "", "pls"},
        {"http://host/list.m3u", "[playlist]\n", "m3u"},
        {"http://host/LIST.M3U", "", "m3u"},
        {"http://host/list.", "", "pls"},
        {"http://host/tune.php?id=3", "\n\n  [playlist]\nFile1=http://a/x\n", "pls"},
        {"http://host/tune.php?id=3", "#EXTM3U\nhttp://a/x\n", "m3u"},
        {"http://host/noext", "some text\nhttps://a/x\n", "m3u"},
        {"http://host/tune.php?id=3", "<html>not found</html>", "pls"},
        {"http://host/a.pls/../../../etc/evil", "", "pls"},
        {"http://host/x.m3u%2F..%2Fevil", "", "pls"},
        {"http://host/x.a b", "", "pls"},
        {"http://host/list.asx", "<asx version=\"3.0\">", "asx"},
        {"", "", "pls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlistExtension(QLatin1String(c.url), c.body), QLatin1String(c.ext)) << c.url << " " << c.body.constData();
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

// The Player menu's Play item as a view of a player, usable or not to begin with.
class PlayItem {
public:
    PlayItem(const Player& player, bool enabled) : view_(player.state(), &play_, &stop_, &record_)
    {
        play_.setEnabled(enabled);
    }
    bool enabled() const { return play_.isEnabled(); }

private:
    QAction play_, stop_, record_;
    PlayerMenuView view_;
};

class StreamList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        globals().userFolder = dir.path();
    }
    void write(const char* name, const QByteArray& body)
    {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    static QByteArray plsOf(int count)
    {
        QByteArray body = "[playlist]\r\n";
        for (int i = 1; i <= count; ++i)
            body += "File" + QByteArray::number(i) + "=http://s/" + QByteArray::number(i) + "\r\nTitle"
                + QByteArray::number(i) + "=file " + QByteArray::number(i) + "\r\n";
        return body;
    }
    QTemporaryDir dir;
    NoDownloads download;
    NoShell shell;
    RecordingMessages messages;
    RecordingPlayerHost host;
    MenuModel substream;
    Texts texts;
};

// Hands out one body as a completed download.
class BodyDownload : public Downloader {
public:
    DownloadResult download(const QString&) override
    {
        DownloadResult result;
        result.body = body;
        result.state = Downloader::kStateCompleted;
        return result;
    }
    QByteArray body;
};

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out.append(bigEndian ? high : low);
        out.append(bigEndian ? low : high);
    }
    return out;
}

TEST_F(StreamList, Utf16PlaylistsAreStoredSoThatTheyReadBack)
{
    const struct {
        const char* url;
        QString text;
    } lists[] = {
        {"http://host/list.pls", QStringLiteral("[playlist]\nFile1=http://a/\u00E9t\u00E9\nTitle1=Caf\u00E9\nFile2=http://b/2\n")},
        {"http://host/list.m3u", QStringLiteral("#EXTM3U\n#EXTINF:-1,Caf\u00E9\nhttp://a/\u00E9t\u00E9\r\nhttp://b/2\n")},
    };
    BodyDownload body;
    Player player(host, body, host.downloads, shell, messages, substream, texts);
    const int savedPlayer = globals().player;
    globals().player = 0; // the desktop's player: nothing starts here
    for (const auto& list : lists) {
        for (const bool bigEndian : {false, true}) {
            body.body = utf16(list.text, bigEndian);
            player.playstation(QLatin1String(list.url));
            QStringList streams;
            ASSERT_FALSE(readplaylist(QString(), &streams).isEmpty()) << list.url;
            EXPECT_EQ(streams, (QStringList{QStringLiteral("http://a/\u00E9t\u00E9"), "http://b/2"}))
                << list.url << " big endian " << bigEndian;
            QFile stored(temporaryPlaylist());
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            QString crLf = list.text;
            crLf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
            EXPECT_EQ(stored.readAll(), utf16(crLf + QStringLiteral("\r\n"), bigEndian)) << list.url;
        }
    }
    globals().player = savedPlayer;
    EXPECT_TRUE(host.reports.isEmpty());
}

TEST_F(StreamList, PlsIsPreferredOverM3u)
{
    write("tmpdata.m3u", "http://m3u/stream\r\n");
    write("tmpdata.pls", "[playlist]\r\nFile1=http://pls/stream\r\n");
    QStringList streams;
    readplaylist(QString(), &streams);
    EXPECT_EQ(streams, QStringList{"http://pls/stream"});
}

TEST_F(StreamList, TheLastRunsPlaylistIsShownAtStart)
{
    write("tmpdata.pls", "[playlist]\r\nFile1=http://127.0.0.1:1/a\r\nFile2=http://127.0.0.1:1/b\r\n");
    Player player(host, download, host.downloads, shell, messages, substream, texts);
    player.showStreamList();
    EXPECT_EQ(player.state().streams(), (QStringList{"http://127.0.0.1:1/a", "http://127.0.0.1:1/b"}));
    EXPECT_EQ(substream.count(), 2);
    EXPECT_TRUE(player.state().hasPlaylist());
}

TEST_F(StreamList, NoPlaylistLeavesTheListAloneAndDisablesPlay)
{
    Player player(host, download, host.downloads, shell, messages, substream, texts);
    write("old.m3u", "http://old/1\r\n");
    player.readplaylist(dir.path() + "/old.m3u");
    PlayItem play(player, true);
    player.readplaylist(QString());
    EXPECT_EQ(player.state().streams(), QStringList{"http://old/1"});
    EXPECT_FALSE(play.enabled());
    EXPECT_TRUE(substream.isChecked(0));
}

TEST_F(StreamList, ThreeStreamsAfterFiveLeaveExactlyItemsZeroToTwo)
{
    Player player(host, download, host.downloads, shell, messages, substream, texts);
    PlayItem play(player, false);
    write("five.pls", plsOf(5));
    write("three.pls", plsOf(3));
    player.readplaylist(dir.path() + "/five.pls");
    EXPECT_EQ(substream.count(), 5);
    player.readplaylist(dir.path() + "/three.pls");
    ASSERT_EQ(substream.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(substream.caption(i), QStringLiteral("Stream %1").arg(i + 1));
        EXPECT_EQ(substream.tag(i), QStringLiteral("http://s/%1").arg(i + 1));
        EXPECT_EQ(substream.isChecked(i), i == 0);
    }
    EXPECT_EQ(player.state().streams().size(), 3);
    EXPECT_TRUE(play.enabled());
}

TEST_F(StreamList, AStreamItemPlaysItsOwnEntryAndNothingOutsideTheList)
{
    Player player(host, download, host.downloads, shell, messages, substream, texts);
    write("tmpdata.pls", plsOf(7));
    player.readplaylist(QString());
    const auto startedWith = [&](auto start) {
        start();
        while (player.streamPlayer().isStarting())
            QThread::msleep(1);
        return player.streamPlayer().lastUrl();
    };
    for (int i : {0, 2, 5, 6})
        EXPECT_EQ(startedWith([&] { player.streamItemClicked(i); }), QStringLiteral("http://s/%1").arg(i + 1)) << i;
    EXPECT_TRUE(substream.isChecked(6));
    EXPECT_EQ(startedWith([&] { player.startplayer(40); }), QStringLiteral("http://s/7"));
    EXPECT_EQ(startedWith([&] { player.startplayer(-3); }), QStringLiteral("http://s/1"));

    // Item 0 before any playlist: no tag, nothing starts.
    MenuModel fresh;
    fresh.setCaption(0, QStringLiteral("stream 1"));
    Player idle(host, download, host.downloads, shell, messages, fresh, texts);
    const QString before = idle.streamPlayer().lastUrl();
    idle.streamItemClicked(0);
    EXPECT_FALSE(idle.streamPlayer().isStarting());
    EXPECT_EQ(idle.streamPlayer().lastUrl(), before);
}

TEST_F(StreamList, EachStartTellsTheEngineTheVariantBandwidthOfTheCheckedClass)
{
    const QString log = dir.path() + "/engine.log";
    qputenv("STUB_ENGINE_LOG", log.toLocal8Bit());
    ASSERT_TRUE(audioLibrary().load(QString::fromLocal8Bit(STUB_ENGINE_GOOD))) << audioLibrary().loadError().toStdString();
    MenuModel subbit;
    DirectoryModels models;
    models.subbit = &subbit;
    subbit.setCaption(0, QLatin1String(bandwidthCaptions[0]));
    for (int i = 1; i < kBandwidthCount; ++i)
        subbit.append(QLatin1String(bandwidthCaptions[size_t(i)]));
    Player player(host, download, host.downloads, shell, messages, substream, texts);
    player.readBandwidthFrom(models);
    write("tmpdata.pls", plsOf(1));
    player.readplaylist(QString());
    // The classes that ask the directory for every bitrate take any variant.
    const unsigned expected[kBandwidthCount] = {0, 24000, 32000, 56000, 128000, 0};
    for (const int index : {3, 0, 1, 2, 4, 5, 3}) {
        models.selectBandwidth(index);
        QFile::remove(log);
        player.startplayer(0);
        // The failed open's box is shown on this thread before the start ends.
        QDeadlineTimer deadline(60000);
        while (player.streamPlayer().isStarting() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(player.streamPlayer().isStarting()) << index;
        QFile told(log);
        ASSERT_TRUE(told.open(QIODevice::ReadOnly)) << index;
        EXPECT_EQ(told.readAll(), "SetConfig " + QByteArray::number(BASS_CONFIG_HLS_BANDWIDTH) + " "
                                      + QByteArray::number(expected[index]) + "\n")
            << "class " << index;
    }
}

TEST_F(StreamList, ThousandsOfEntriesAndEmptyOrBinaryFiles)
{
    Player player(host, download, host.downloads, shell, messages, substream, texts);
    write("big.pls", plsOf(5000));
    player.readplaylist(dir.path() + "/big.pls");
    EXPECT_EQ(substream.count(), 5000);
    EXPECT_EQ(substream.tag(4999), QStringLiteral("http://s/5000"));

    write("empty.pls", "");
    player.readplaylist(dir.path() + "/empty.pls");
    EXPECT_TRUE(player.state().streams().isEmpty());
    EXPECT_EQ(substream.count(), 1);
    EXPECT_EQ(substream.tag(0), QString()); // nothing to start from item 0

    QByteArray binary(300000, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131) & 0xFF);
    write("binary.m3u", binary);
    player.readplaylist(dir.path() + "/binary.m3u");
    for (const QString& stream : player.state().streams())
        EXPECT_FALSE(stream.contains(QChar(0))) << stream.toStdString();
}

} // namespace
