// Downloads against a server on 127.0.0.1: a body counts only when it
// arrived whole and decoded whole, within the size limit; addresses that a
// strict parse refuses are sent encoded; the shutdown's abort ends them all.
#include "platform/HttpDownload.h"
#include "tests/support/FixtureHttpServer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Route = FixtureHttpServer::Route;
using Encoding = Route::Encoding;
using Framing = Route::Framing;

const char* nameOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Identity: return "identity";
    case Encoding::Gzip: return "gzip";
    case Encoding::Deflate: return "deflate";
    case Encoding::RawDeflate: return "bare deflate";
    }
    return "?";
}

const char* nameOf(Framing framing)
{
    switch (framing) {
    case Framing::ContentLength: return "Content-Length";
    case Framing::Chunked: return "chunked";
    case Framing::CloseDelimited: return "ended by the close";
    }
    return "?";
}

// A page large enough to arrive in several reads, compressed or not.
QByteArray samplePage()
{
    QByteArray page = "<html><body>\n";
    for (int i = 0; i < 4000; ++i)
        page += "<a href=\"/sbin/orvane-playlist.pls?rn=" + QByteArray::number(i * 7919 % 100000) + "\">Station "
                + QByteArray::number(i) + "</a>\n";
    return page + "</body></html>\n";
}

class HttpDownloadTest : public ::testing::Test {
protected:
    void TearDown() override { HttpDownload::resumeAfterAbortAll(); }

    DownloadResult fetch(const Route& route, const QString& target = QStringLiteral("/page"))
    {
        server.setRoute(target, route);
        return download.download(server.baseAddress() + target);
    }

    FixtureHttpServer server;
    HttpDownload download{10};
};

} // namespace

TEST_F(HttpDownloadTest, ABodyCountsOnlyWhenItArrivedAndDecodedWhole)
{
    const QByteArray page = samplePage();
    for (const Encoding encoding : {Encoding::Identity, Encoding::Gzip, Encoding::Deflate, Encoding::RawDeflate}) {
        for (const Framing framing : {Framing::ContentLength, Framing::Chunked, Framing::CloseDelimited}) {
            SCOPED_TRACE(std::string(nameOf(encoding)) + ", " + nameOf(framing));
            Route route{page};
            route.encoding = encoding;
            route.framing = framing;
            const DownloadResult whole = fetch(route);
            EXPECT_EQ(whole.state, Downloader::kStateCompleted);
            EXPECT_TRUE(whole.body == page);

            // Cut short: half of what goes over the wire, then the close.
            // A bare body ended by the close cannot be told from a whole one;
            // nor, through Qt, can a bare chunked one, whose last chunk Qt
            // does not report (it may take the close for the end).
            if (encoding == Encoding::Identity && framing != Framing::ContentLength)
                continue;
            route.sentBytes = FixtureHttpServer::encodedBody(route).size() / 2;
            const DownloadResult cut = fetch(route);
            EXPECT_EQ(cut.state, Downloader::kStateFailed);
            EXPECT_TRUE(cut.body.isEmpty());
            EXPECT_FALSE(cut.aborted);
        }
    }
}

TEST_F(HttpDownloadTest, ATricklingAnswerIsTakenWhole)
{
    Route route{samplePage().left(20000)};
    route.encoding = Encoding::Gzip;
    route.framing = Framing::Chunked;
    route.trickleBytes = 64;
    route.trickleIntervalMs = 5;
    const DownloadResult result = fetch(route);
    EXPECT_EQ(result.state, Downloader::kStateCompleted);
    EXPECT_TRUE(result.body == route.body);
}

TEST_F(HttpDownloadTest, AnAnswerOverTheLimitIsAFailedTransfer)
{
    const qint64 limit = HttpDownload::kDefaultMaxBytes;
    struct Case { const char* name; Route route; };
    Route plain{QByteArray(limit + 1, 'x')};
    Route bomb{QByteArray(limit + 1, '\0')}; // a few kilobytes compressed
    bomb.encoding = Encoding::Gzip;
    Route chunkedBomb = bomb;
    chunkedBomb.framing = Framing::Chunked;
    Route announced{QByteArray("small")};
    announced.announcedLength = limit + 1;
    announced.holdOpen = true;
    for (const Case& c : {Case{"plain", plain}, Case{"compressed", bomb}, Case{"compressed, chunked", chunkedBomb},
                          Case{"announced too large", announced}}) {
        SCOPED_TRACE(c.name);
        const DownloadResult result = fetch(c.route);
        EXPECT_EQ(result.state, Downloader::kStateFailed);
        EXPECT_TRUE(result.body.isEmpty());
        EXPECT_FALSE(result.timedOut);
    }

    // Exactly at the limit is still a page; a raised limit takes more.
    const DownloadResult atLimit = fetch(Route{QByteArray(limit, 'x')});
    EXPECT_EQ(atLimit.state, Downloader::kStateCompleted);
    EXPECT_EQ(atLimit.body.size(), limit);
    download.setMaxBytes(limit + 1);
    EXPECT_EQ(fetch(plain).state, Downloader::kStateCompleted);
}

TEST_F(HttpDownloadTest, CharactersAStrictParseRefusesAreSentEncoded)
{
    struct Case { const char* address; const char* sent; };
    const Case cases[] = {
        {"/directory/index.phtml?sgenre=Jazz&numresult= 30", "/directory/index.phtml?sgenre=Jazz&numresult=%2030"},
        {"/my station/listen.pls", "/my%20station/listen.pls"},
        {"/a.pls?x=%2F%zz%", "/a.pls?x=%2F%25zz%25"},
        {"/a.pls?q=\"<tab>\"|{x}^`\\", "/a.pls?q=%22%3Ctab%3E%22%7C%7Bx%7D%5E%60%5C"},
        {"/caf\xc3\xa9.pls", "/caf%C3%A9.pls"},
        {"/plain.pls?id=1&n=2;x=(a)*b+c,d!e$f'g@h:i~j", "/plain.pls?id=1&n=2;x=(a)*b+c,d!e$f'g@h:i~j"},
    };
    for (const Case& c : cases) {
        const QString sent = QString::fromUtf8(c.sent);
        server.setBody(sent, "ok");
        server.clearRequests();
        const DownloadResult result = download.download(server.baseAddress() + QString::fromUtf8(c.address));
        EXPECT_EQ(result.state, Downloader::kStateCompleted) << c.address;
        EXPECT_EQ(result.body, QByteArray("ok")) << c.address;
        EXPECT_EQ(server.requests(), QStringList{sent}) << c.address;
    }
    EXPECT_EQ(HttpDownload::requestAddress(QStringLiteral("http://[::1]:8000/a b")),
              QStringLiteral("http://[::1]:8000/a%20b"));
}

TEST_F(HttpDownloadTest, AbortAllEndsTheRunningDownloadAndRefusesNewOnes)
{
    Route slow{samplePage()};
    slow.trickleBytes = 16;
    slow.trickleIntervalMs = 50; // minutes for the whole page
    QTimer::singleShot(200, [] { HttpDownload::abortAll(); });
    QElapsedTimer clock;
    clock.start();
    const DownloadResult cut = fetch(slow);
    EXPECT_LT(clock.elapsed(), 5000) << "it ended at the abort, not at the time-out";
    EXPECT_TRUE(cut.aborted);
    EXPECT_FALSE(cut.timedOut);
    EXPECT_EQ(cut.state, Downloader::kStateFailed);
    EXPECT_TRUE(cut.body.isEmpty());

    server.clearRequests();
    const DownloadResult later = fetch(Route{"ok"});
    EXPECT_TRUE(later.aborted);
    EXPECT_TRUE(server.requests().isEmpty());

    HttpDownload::resumeAfterAbortAll();
    EXPECT_EQ(fetch(Route{"ok"}).state, Downloader::kStateCompleted);
}
