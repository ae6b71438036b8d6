// "Reload all" against a real HTTP server on 127.0.0.1, with the real
// progress window: order of the queries, hidden genres, the fallback search,
// the stop after a failed transfer and Cancel while a download waits.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "directory/ReloadForm.h"
#include "skin/PictureButton.h"
#include "tests/directory/DirectoryFixtures.h"

using namespace directory_test;

namespace {
class GenreReloadTest : public ::testing::Test, protected DirectoryServerSetup {
protected:
    GenreReloadTest()
    {
        // Unknown queries get a 404 without stations, so every genre sends its fallback too.
        server.setBody(genreTarget("TopTen"), directoryPage({"Top A", "Top B"}));
    }

    GenreReload reload{form, form.client, form.models, form.texts};
    ReloadForm window{reload};

    // Runs action once, on the event loop, while the download of target waits.
    void whileWaitingFor(const QString& target, std::function<void()> action)
    {
        QObject::connect(&server, &FixtureHttpServer::requestReceived, &server,
                         [target, action = std::move(action)](const QString& got) {
                             if (got == target)
                                 QTimer::singleShot(0, action);
                         });
    }
};
} // namespace

TEST_F(GenreReloadTest, RunsGenresInOrderSkipsHiddenFallsBackAndStopsAfterAFailure)
{
    form.heads().setVisible(1, false); // Alternative
    server.setBody(searchTarget("Classical"), directoryPage({"Found By Search"}));
    server.setBody(genreTarget("Comedy"), directoryPage({"Laugh"}));
    FixtureHttpServer::Route drop;
    drop.dropConnection = true;
    server.setRoute(genreTarget("Country"), drop);
    QStringList progressDuringTopTen;
    whileWaitingFor(genreTarget("TopTen"), [&] {
        progressDuringTopTen = {window.isVisible() ? "shown" : "hidden", window.Label2->text()};
    });

    reload.startReloadAll();

    EXPECT_EQ(server.requestsWithoutResends(),
              (QStringList{genreTarget("TopTen"), genreTarget("Classical"), searchTarget("Classical"),
                           genreTarget("Comedy"), genreTarget("Country")}));
    EXPECT_EQ(progressDuringTopTen, (QStringList{"shown", "Loading Data for Top 25 Streams"}));
    EXPECT_EQ(recorder.messages, QStringList{"vek|Not Online or Site unreachable"});
    EXPECT_EQ(form.stationMenu(0).caption(1), QStringLiteral("Top B"));
    EXPECT_EQ(form.stationMenu(2).caption(0), QStringLiteral("Found By Search"));
    EXPECT_EQ(form.stationMenu(3).caption(0), QStringLiteral("Laugh"));
    for (int genre : {1, 4, 5, 12, 18, kSearchGenre})
        EXPECT_EQ(form.stationMenu(genre).count(), 1) << genre;
    EXPECT_TRUE(QFile::exists(folder.cachePath("Classical")));
    EXPECT_FALSE(QFile::exists(folder.cachePath("Country")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(form.workingIcons, 1);
    EXPECT_EQ(form.normalIcons, 1);
}

TEST_F(GenreReloadTest, CancelDuringADownloadFinishesThatGenreOnly)
{
    FixtureHttpServer::Route slow{directoryPage({"Slow But Here"})};
    slow.delayMs = 300;
    server.setRoute(genreTarget("Comedy"), slow);
    server.setBody(genreTarget("Alternative"), directoryPage({"Alt"}));
    server.setBody(genreTarget("Classical"), directoryPage({"Bach"}));
    QString statusWhileWaiting;
    whileWaitingFor(genreTarget("Comedy"), [&] {
        QTest::mouseClick(window.Picture2, Qt::LeftButton);
        statusWhileWaiting = window.Label5->text();
        reload.startReloadAll(); // a second run cannot start inside this one
    });

    reload.startReloadAll();

    EXPECT_EQ(server.requests(), (QStringList{genreTarget("TopTen"), genreTarget("Alternative"),
                                              genreTarget("Classical"), genreTarget("Comedy")}));
    EXPECT_EQ(statusWhileWaiting, QStringLiteral("Reload Aborted - Please Wait!"));
    EXPECT_EQ(form.stationMenu(3).caption(0), QStringLiteral("Slow But Here"));
    EXPECT_EQ(form.stationMenu(4).count(), 1);
    EXPECT_EQ(reload.reloadAborted, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Picture2->isEnabled());

    // The next run starts afresh: status line empty, Cancel enabled, every genre again.
    QObject::disconnect(&server, &FixtureHttpServer::requestReceived, nullptr, nullptr);
    server.clearRequests();
    server.setBody(genreTarget("Comedy"), directoryPage({"Fast Now"}));
    QString statusAtNextRun = QStringLiteral("<not seen>");
    bool cancelEnabled = false;
    whileWaitingFor(genreTarget("TopTen"), [&] {
        statusAtNextRun = window.Label5->text();
        cancelEnabled = window.Picture2->isEnabled();
    });
    reload.startReloadAll();
    EXPECT_TRUE(statusAtNextRun.isEmpty());
    EXPECT_TRUE(cancelEnabled);
    EXPECT_EQ(reload.reloadAborted, 0);
    EXPECT_EQ(server.requests().last(), searchTarget("World"));
}

TEST_F(GenreReloadTest, WithoutTheWindowSettingTheRunIsSilentAndComplete)
{
    globals().showreloadallwindow = QStringLiteral("0");
    form.texts.set(TextId::LoadingFor, QStringLiteral("%t, then %t"));
    bool shownDuringRun = false;
    whileWaitingFor(genreTarget("Jazz"), [&] { shownDuringRun = window.isVisible(); });

    reload.startReloadAll();

    const QStringList& requests = server.requests();
    ASSERT_EQ(requests.size(), 1 + 2 * 18); // TopTen has stations; every other genre falls back
    for (int i = 1; i <= 18; ++i) {
        const QString key = QLatin1String(genreKeys[static_cast<size_t>(i)]);
        EXPECT_EQ(requests[2 * i - 1], genreTarget(key));
        EXPECT_EQ(requests[2 * i], searchTarget(key));
    }
    EXPECT_FALSE(requests.join(' ').contains("search&"));
    EXPECT_FALSE(shownDuringRun);
    EXPECT_EQ(window.Label2->text(), QStringLiteral("World, then World"));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(GenreReloadTest, AFailureBeforeTheRunDoesNotStopIt)
{
    FixtureHttpServer::Route drop;
    drop.dropConnection = true;
    server.setRoute(genreTarget("Jazz"), drop);
    form.heads().open(7);
    form.client.queryDirectory(QStringLiteral("Jazz"), form.stationMenu(7), 0, false);
    ASSERT_EQ(form.client.inetState(), HttpDownload::kStateFailed);
    server.clearRequests();
    form.heads().setVisible(0, false);

    reload.startReloadAll();

    const QStringList requests = server.requestsWithoutResends();
    EXPECT_EQ(requests.value(0), genreTarget("Alternative"));
    EXPECT_EQ(requests.size(), 2 * 6 + 1); // up to Jazz, which fails again
    EXPECT_EQ(requests.last(), genreTarget("Jazz"));
}
