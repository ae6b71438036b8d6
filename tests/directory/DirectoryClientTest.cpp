// Queries against a real HTTP server on 127.0.0.1, the scrape into submenu and
// cache file, and reading cache files back.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "core/TextFile.h"
#include "tests/directory/DirectoryFixtures.h"

using namespace directory_test;

namespace {
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(writeFileAtomically(path, bytes));
}

class DirectoryClientTest : public ::testing::Test, protected DirectoryServerSetup {
protected:
    DirectoryClient& client = form.client;
    MenuModel& jazz = form.stationMenu(7);

    QString tagOf(int n) const { return server.baseAddress() + QString::fromLatin1(playlistLink(n)); }

    // Scrapes page into genre genre's submenu without going online.
    void scrape(const QByteArray& page, int genre, int batchMode = 0)
    {
        form.heads().open(genre);
        client.menueinlesen(page, form.stationMenu(genre), batchMode, QLatin1String(genreKeys[static_cast<size_t>(genre)]));
    }
};
} // namespace

TEST_F(DirectoryClientTest, GenreQueryFillsSubmenuAndCacheFile)
{
    form.models.selectBandwidth(3);
    const QString target = QStringLiteral("/directory/index.phtml?sgenre=Jazz&maxbitrate=56&numresult=20");
    server.setBody(target, directoryPage({"Rock & Roll"}));
    form.heads().open(7);

    client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);

    EXPECT_EQ(server.requests(), QStringList{target});
    EXPECT_EQ(client.queryUrl(), server.baseAddress() + target);
    EXPECT_EQ(menuItems(jazz), (QStringList{"Rock & Roll|" + tagOf(1), "-|-", "Reload|reload"}));
    EXPECT_EQ(form.view(7).action(0)->text(), QStringLiteral("Rock && Roll")); // shown with its "&"
    EXPECT_TRUE(form.view(7).action(1)->isSeparator());
    EXPECT_EQ(readBytes(folder.cachePath("Jazz")), ("Rock & Roll%#$" + tagOf(1) + "\r\n").toUtf8());
    EXPECT_GT(client.firstMarkerPos(), 0);
    EXPECT_EQ(client.itemCount(), 0);
    EXPECT_EQ(form.formCaptions, (QStringList{"Loading Data", "Tunelark"}));
    EXPECT_EQ(client.inetState(), HttpDownload::kStateCompleted);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(DirectoryClientTest, TitlesAreShortenedInTheMenuButKeptWholeInTheCache)
{
    const QByteArray fifty(50, 'a');
    const QByteArray fiftyOne = QByteArray(46, 'b') + "cdefg";
    const QByteArray sixty(60, 'c');
    scrape(directoryPage({fifty, fiftyOne, sixty, "odd %#$ title", "", "Caf\xc3\xa9 Jazz"}), 7);

    const QStringList scraped = menuItems(jazz);
    const QStringList expectedCaptions = {QString::fromLatin1(fifty), QString(46, u'b') + " ...",
                                          QString(46, u'c') + " ...", "odd   title", "",
                                          QStringLiteral("Caf\u00e9 Jazz"), "-", "Reload"};
    ASSERT_EQ(jazz.count(), expectedCaptions.size());
    for (int i = 0; i < jazz.count(); ++i)
        EXPECT_EQ(jazz.caption(i), expectedCaptions[i]) << i;
    EXPECT_EQ(client.itemCount(), 5);

    const QStringList lines = readTextLines(folder.cachePath("Jazz"), kListFileLimit);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], QString::fromLatin1(fiftyOne) + "%#$" + tagOf(2));

    // Read back: same captions; a "%#$" of a title was written as a blank, so
    // only the line with no title is skipped.
    MenuModel& reread = form.stationMenu(8);
    client.ladeoffline(reread, folder.cachePath("Jazz"), QString());
    EXPECT_EQ(menuItems(reread),
              (QStringList{scraped[0], scraped[1], scraped[2], scraped[3], scraped[5], "-|-", "Reload|reload"}));
}

TEST_F(DirectoryClientTest, LatinOnePageTitlesAreDecoded)
{
    scrape(directoryPage({"Caf\xe9 Fran\xe7" "ais"}), 7);
    EXPECT_EQ(jazz.caption(0), QStringLiteral("Caf\u00e9 Fran\u00e7ais"));
}

TEST_F(DirectoryClientTest, PageWithoutStationsKeepsMenuAndCacheFile)
{
    scrape(directoryPage({"Old One", "Old Two"}), 7);
    const QStringList before = menuItems(jazz);
    const QByteArray cacheBefore = readBytes(folder.cachePath("Jazz"));

    for (const QByteArray& page : {QByteArray(), kNoStationsPage, QByteArray("orvane-playlist.pls")}) {
        scrape(page, 7);
        EXPECT_EQ(menuItems(jazz), before);
        EXPECT_EQ(readBytes(folder.cachePath("Jazz")), cacheBefore);
    }
    scrape(kNoStationsPage, 7);
    EXPECT_EQ(client.firstMarkerPos(), 0);
    EXPECT_EQ(form.formCaptions.last(), QStringLiteral("Tunelark"));
}

TEST_F(DirectoryClientTest, SearchGenreEndsWithNewSearch)
{
    scrape(directoryPage({"Found"}), kSearchGenre);
    EXPECT_EQ(menuItems(form.stationMenu(kSearchGenre)), (QStringList{"Found|" + tagOf(1), "-|-", "New Search|search"}));
    EXPECT_TRUE(QFile::exists(folder.cachePath("search")));
}

TEST_F(DirectoryClientTest, CheckMarkComesBackOnlyOutsideBatchMode)
{
    // "Two" is checked when "Reload" is clicked: the refilled menu checks it again.
    server.setBody(genreTarget("Jazz"), directoryPage({"One", "Two", "Three"}));
    scrape(directoryPage({"One", "Two", "Three"}), 7, 1);
    jazz.setChecked(1, true);
    client.commandClicked(jazz);
    EXPECT_FALSE(jazz.isChecked(0));
    EXPECT_TRUE(jazz.isChecked(1));

    jazz.setChecked(0, true);
    scrape(directoryPage({"One", "Two", "Three"}), 7, 1);
    for (int i = 0; i < jazz.count(); ++i)
        EXPECT_FALSE(jazz.isChecked(i)) << i;

    // Also when the page holds no station: the old items get their mark back.
    scrape(kNoStationsPage, 7, 0);
    EXPECT_TRUE(jazz.isChecked(1));
}

TEST_F(DirectoryClientTest, FailedDownloadLeavesEverythingAndTellsOnce)
{
    scrape(directoryPage({"Kept"}), 7);
    const QStringList before = menuItems(jazz);
    const QByteArray cacheBefore = readBytes(folder.cachePath("Jazz"));
    FixtureHttpServer::Route drop;
    drop.dropConnection = true;
    server.setRoute(genreTarget("Jazz"), drop);

    client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);

    EXPECT_EQ(recorder.messages, QStringList{"vek|Not Online or Site unreachable"});
    EXPECT_EQ(client.inetState(), HttpDownload::kStateFailed);
    EXPECT_EQ(client.firstMarkerPos(), 1);
    EXPECT_EQ(menuItems(jazz), before);
    EXPECT_EQ(readBytes(folder.cachePath("Jazz")), cacheBefore);

    // The next successful download reports a new state.
    server.setBody(genreTarget("Jazz"), directoryPage({"Back"}));
    client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(client.inetState(), HttpDownload::kStateCompleted);
    EXPECT_EQ(jazz.caption(0), QStringLiteral("Back"));
    EXPECT_EQ(recorder.messages.size(), 1);
}

TEST_F(DirectoryClientTest, TimeOutShowsNotOnline)
{
    FakeMainForm slowForm(server.baseAddress(), 1);
    slowForm.messages = &recorder;
    FixtureHttpServer::Route slow{directoryPage({"Too Late"})};
    slow.delayMs = 3000;
    server.setRoute(genreTarget("Jazz"), slow);
    MenuModel& menu = slowForm.stationMenu(7);

    slowForm.client.queryDirectory(QStringLiteral("Jazz"), menu, 0, false);

    EXPECT_EQ(recorder.messages, QStringList{"vek|Not Online or Site unreachable"});
    EXPECT_EQ(menuItems(menu), QStringList{"Reload|reload"});
    EXPECT_EQ(slowForm.client.firstMarkerPos(), 1);
}

// Half a page is no page: neither a connection cut off after the answer's
// head nor a wait ended by the application quitting may replace the list.
TEST_F(DirectoryClientTest, TransferEndedHalfwayLeavesEverythingAndTellsOnce)
{
    scrape(directoryPage({"Kept"}), 7);
    const QStringList before = menuItems(jazz);
    const QByteArray cacheBefore = readBytes(folder.cachePath("Jazz"));
    const QByteArray page = directoryPage({"First", "Second", "Third"});
    FixtureHttpServer::Route half{page};
    half.sentBytes = page.indexOf("Third");
    ASSERT_GT(half.sentBytes, 0);

    for (const bool quitDuringWait : {false, true}) {
        SCOPED_TRACE(quitDuringWait ? "application quits during the wait" : "connection cut off");
        recorder.messages.clear();
        client.setInetState(0);
        half.holdOpen = quitDuringWait;
        server.setRoute(genreTarget("Jazz"), half);
        const auto query = [&] { client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false); };
        if (quitDuringWait) {
            const auto connection = QObject::connect(&server, &FixtureHttpServer::requestReceived, qApp, [] {
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            });
            QTimer::singleShot(0, qApp, query);
            qApp->exec();
            QObject::disconnect(connection);
        } else {
            query();
        }

        EXPECT_EQ(recorder.messages, QStringList{"vek|Not Online or Site unreachable"});
        EXPECT_EQ(client.inetState(), HttpDownload::kStateFailed);
        EXPECT_EQ(client.firstMarkerPos(), 1);
        EXPECT_EQ(menuItems(jazz), before);
        EXPECT_EQ(readBytes(folder.cachePath("Jazz")), cacheBefore);
    }
}

// A compressed page cut short decodes to its first part, which looks like a
// page with fewer stations: it must not replace the list either.
TEST_F(DirectoryClientTest, CompressedPageCutShortLeavesEverythingAndTellsOnce)
{
    scrape(directoryPage({"Kept"}), 7);
    const QStringList before = menuItems(jazz);
    const QByteArray cacheBefore = readBytes(folder.cachePath("Jazz"));
    using Route = FixtureHttpServer::Route;
    Route page{listingPage(200)};
    page.encoding = Route::Encoding::Gzip;
    for (const Route::Framing framing : {Route::Framing::ContentLength, Route::Framing::Chunked,
                                         Route::Framing::CloseDelimited}) {
        recorder.messages.clear();
        form.heads().open(7);
        Route cut = page;
        cut.framing = framing;
        cut.sentBytes = FixtureHttpServer::encodedBody(page).size() * 2 / 3;
        server.setRoute(genreTarget("Jazz"), cut);
        client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
        EXPECT_EQ(recorder.messages, QStringList{"vek|Not Online or Site unreachable"}) << int(framing);
        EXPECT_EQ(menuItems(jazz), before) << int(framing);
        EXPECT_EQ(readBytes(folder.cachePath("Jazz")), cacheBefore) << int(framing);
    }

    recorder.messages.clear();
    server.setRoute(genreTarget("Jazz"), page);
    client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(readTextLines(folder.cachePath("Jazz"), kListFileLimit).size(), 200);
}

// Titles and links of a page cannot add lines of their own to the cache.
TEST_F(DirectoryClientTest, APageCannotForgeCacheLines)
{
    QByteArray page = directoryPage({"Evil\r\nForged%#$http://evil.test/forged.pls", QByteArray("Nul\0Tab\tTitle", 13), "Good"});
    page.replace(playlistLink(3), playlistLink(3) + "\r\nForged Too%#$http://evil.test/too.pls");
    scrape(page, 7);
    const QStringList lines = readTextLines(folder.cachePath("Jazz"), kListFileLimit);
    EXPECT_EQ(lines, (QStringList{"Evil Forged http://evil.test/forged.pls%#$" + tagOf(1),
                                  "Nul Tab Title%#$" + tagOf(2)}));
    EXPECT_EQ(menuItems(jazz), (QStringList{"Evil Forged http://evil.test/forged.pls|" + tagOf(1),
                                            "Nul Tab Title|" + tagOf(2), "-|-", "Reload|reload"}));
}

TEST_F(DirectoryClientTest, AMaxentryWithABlankIsSentEncoded)
{
    form.models.maxentry = QStringLiteral(" 30");
    const QString sent = QStringLiteral("/directory/index.phtml?sgenre=Jazz&maxbitrate=999&numresult=%2030");
    server.setBody(sent, directoryPage({"Thirty"}));
    form.heads().open(7);
    client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(server.requests(), QStringList{sent});
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(jazz.caption(0), QStringLiteral("Thirty"));
}

TEST_F(DirectoryClientTest, OnlyWebAddressesAreFetched)
{
    FakeMainForm fileForm(QStringLiteral("file:///etc/passwd#"), &recorder);
    fileForm.client.queryDirectory(QStringLiteral("Jazz"), fileForm.stationMenu(7), 0, false);
    EXPECT_EQ(recorder.messages, QStringList{"vek|Not Online or Site unreachable"});
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DirectoryClientTest, CacheReaderSkipsMalformedLines)
{
    const QString path = folder.cachePath("Rock");
    QDir().mkpath(globals().dataFolder());
    writeBytes(path, "Good One%#$http://a/1.pls\r\n"
                     "x\r\n"
                     "\r\n"
                     "no separator\r\n"
                     "%#$http://a/notitle.pls\r\n"
                     "No Address%#$\r\n"
                     "Three%#$Parts%#$Here\r\n"
                     "Unix Line%#$http://a/2.pls\n"
                     "Caf\xe9%#$http://a/3.pls");
    MenuModel& rock = form.stationMenu(13);
    rock.setChecked(0, true);
    client.ladeoffline(rock, path, QString());
    EXPECT_EQ(menuItems(rock), (QStringList{"Good One|http://a/1.pls", "Unix Line|http://a/2.pls",
                                            QStringLiteral("Caf\u00e9|http://a/3.pls"), "-|-", "Reload|reload"}));
    EXPECT_FALSE(rock.isChecked(0));
    EXPECT_EQ(client.itemCount(), 2);

    client.ladeoffline(rock, path, QStringLiteral("suche"));
    EXPECT_EQ(rock.caption(rock.lastIndex()) + '|' + rock.tag(rock.lastIndex()), QStringLiteral("New Search|search"));
}

TEST_F(DirectoryClientTest, CacheFilesWithoutStations)
{
    QDir().mkpath(globals().dataFolder());
    MenuModel& rock = form.stationMenu(13);
    client.ladeoffline(rock, folder.cachePath("Rock"), QString()); // missing
    EXPECT_EQ(menuItems(rock), QStringList{"Reload|reload"});

    // Shorter than 2 bytes: element 0 keeps what it had, nothing is added.
    writeBytes(folder.cachePath("Rock"), "x");
    rock.append("Stale", "stale");
    client.ladeoffline(rock, folder.cachePath("Rock"), QString());
    EXPECT_EQ(menuItems(rock), QStringList{"Reload|reload"});

    // Long enough but no accepted line: the command item alone.
    writeBytes(folder.cachePath("Rock"), "junk\r\n%#$\r\n");
    rock.setCaption(0, "Something");
    client.ladeoffline(rock, folder.cachePath("Rock"), QStringLiteral("suche"));
    EXPECT_EQ(menuItems(rock), QStringList{"New Search|search"});
}

TEST_F(DirectoryClientTest, RealisticPageFromFile)
{
    QFile file(QStringLiteral(DIRECTORY_FIXTURES_DIR "/jazz_page.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    scrape(file.readAll(), 7);
    const QString base = server.baseAddress();
    EXPECT_EQ(menuItems(jazz),
              (QStringList{"Smooth Jazz Radio|" + base + "/sbin/orvane-playlist.pls?rn=5001&file=filename.pls",
                           "Bebop &amp; Beyond - 24/7|" + base + "/sbin/orvane-playlist.pls?rn=5002&file=filename.pls",
                           "CAPITAL JAZZ FM|" + base + "/SBIN/ORVANE-PLAYLIST.PLS?rn=5003&file=filename.pls",
                           QStringLiteral("  Caf\u00e9 Cr\u00e8me Jazz  |") + base
                               + "/sbin/orvane-playlist.pls?rn=5004&file=filename.pls",
                           "-|-", "Reload|reload"}));
}
