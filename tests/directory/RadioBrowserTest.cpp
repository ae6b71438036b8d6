// The radio-browser service as the directory, against two HTTP servers on
// 127.0.0.1: the service's round-robin address and one of its mirrors.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

#include "core/Constants.h"
#include "core/ListLine.h"
#include "core/Texts.h"
#include "core/TextFile.h"
#include "directory/RadioBrowserDirectory.h"
#include "directory/RadioBrowserStations.h"
#include "directory/StationLogos.h"
#include "platform/BackgroundDownload.h"
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include "tests/directory/DirectoryFixtures.h"
#include "tests/directory/RadioBrowserAnswers.h"

using namespace directory_test;

namespace {
const QString kTail = QStringLiteral("&order=clickcount&reverse=true&hidebroken=true");

QString jazzQuery(int bitrateMax = 999, const QString& limit = QStringLiteral("20"))
{
    return QStringLiteral("/json/stations/search?tag=jazz&tagExact=true&bitrateMax=%1&limit=%2").arg(bitrateMax).arg(limit)
           + kTail;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QJsonObject withField(QJsonObject station, const char* field, const QJsonValue& value)
{
    if (value.isUndefined())
        station.remove(QLatin1String(field));
    else
        station.insert(QLatin1String(field), value);
    return station;
}

QByteArray answerOf(std::initializer_list<QJsonValue> entries)
{
    QJsonArray array;
    for (const QJsonValue& entry : entries)
        array.append(entry);
    return toJson(array);
}

// Captions and addresses of the station items, without the separator and command item.
QStringList stationItems(const MenuModel& menu)
{
    QStringList items = menuItems(menu);
    if (items.size() >= 2 && items[items.size() - 2] == QStringLiteral("-|-"))
        items.resize(items.size() - 2);
    return items;
}

class RadioBrowserTest : public ::testing::Test {
protected:
    RadioBrowserTest()
    {
        service.setBody(QStringLiteral("/json/servers"),
                        serverList({QStringLiteral("bad host!"), QStringLiteral("127.0.0.1:%1").arg(mirror.port())}));
    }

    static std::function<std::unique_ptr<DirectorySource>(Downloader&)> sourceAt(const QString& base)
    {
        return [base](Downloader& download) {
            return std::make_unique<RadioBrowserDirectory>(base, download, makeNetworkClickCounter());
        };
    }

    void reloadJazz(const QByteArray& answer, FakeMainForm& on)
    {
        mirror.setBody(jazzQuery(), answer);
        on.heads().open(7);
        on.client.queryDirectory(QStringLiteral("Jazz"), on.stationMenu(7), 0, false);
    }
    void reloadJazz(const QByteArray& answer) { reloadJazz(answer, form); }

    ScopedUserFolder folder;
    MessageRecorder recorder;
    FixtureHttpServer service;
    FixtureHttpServer mirror;
    FakeMainForm form{sourceAt(service.baseAddress()), &recorder};
    MenuModel& jazz = form.stationMenu(7);
};
} // namespace

TEST(RadioBrowserQuery, EveryKindOfQuery)
{
    const QString base = QStringLiteral("https://de1.api.radio-browser.info");
    struct Case {
        const char* key;
        bool bySearch;
        const char* term;
        int bandwidth;
        const char* maxentry;
        const char* expected;
    };
    const Case cases[] = {
        {"Jazz", false, "", 3, "20", "/json/stations/search?tag=jazz&tagExact=true&bitrateMax=56&limit=20"},
        {"Jazz", true, "ignored", 3, "20", "/json/stations/search?name=Jazz&bitrateMax=56&limit=20"},
        {"Mixed", false, "", 0, "20", "/json/stations/search?tag=variety&tagExact=true&bitrateMax=999&limit=20"},
        {"World", false, "", 5, "20", "/json/stations/search?tag=world%20music&tagExact=true&bitrateMax=999&limit=20"},
        {"80s", false, "", 1, "20", "/json/stations/search?tag=80s&tagExact=true&bitrateMax=24&limit=20"},
        {"RnB", false, "", 2, "150", "/json/stations/search?tag=rnb&tagExact=true&bitrateMax=32&limit=150"},
        {"TopTen", false, "", 4, "25", "/json/stations/topclick/25"},
        {"TopTen", true, "", 4, "25", "/json/stations/search?bitrateMax=128&limit=25"},
        {"search", false, "rock & roll", 0, "20", "/json/stations/search?name=rock%20%26%20roll&bitrateMax=999&limit=20"},
        {"search", true, "a=b?c#d", 0, "20", "/json/stations/search?name=a%3Db%3Fc%23d&bitrateMax=999&limit=20"},
        {"search", false, "", 4, "20", "/json/stations/search?name=&bitrateMax=128&limit=20"},
        {"search", false, "Caf\xc3\xa9", 9, "20", "/json/stations/search?name=Caf%C3%A9&bitrateMax=999&limit=20"},
        {"Rock", false, "", 0, "5&x=1", "/json/stations/search?tag=rock&tagExact=true&bitrateMax=999&limit=5%26x%3D1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const QString expected = base + QString::fromUtf8(c.expected);
        const QString url = RadioBrowserDirectory::buildQueryUrl(
            base, DirectoryQuery{QString::fromUtf8(c.key), c.bySearch, QString::fromUtf8(c.term), c.bandwidth,
                                 QString::fromUtf8(c.maxentry)});
        EXPECT_EQ(url, expected.contains(u'?') ? expected + kTail : expected);
    }
}

TEST(RadioBrowserQuery, EveryGenreHasItsOwnTag)
{
    QStringList tags;
    for (int i = 1; i < kSearchGenre; ++i) {
        const QString tag = RadioBrowserDirectory::tagOfGenre(QLatin1String(genreKeys[static_cast<size_t>(i)]));
        EXPECT_FALSE(tag.isEmpty()) << genreKeys[static_cast<size_t>(i)];
        EXPECT_FALSE(tags.contains(tag)) << tag.toStdString();
        tags.append(tag);
    }
    EXPECT_TRUE(RadioBrowserDirectory::tagOfGenre(QStringLiteral("TopTen")).isEmpty());
}

TEST(RadioBrowserQuery, MirrorsAreUsableNamesOfTheServiceEachOnce)
{
    const QString base = QStringLiteral("https://all.api.radio-browser.info");
    const struct {
        const char* base;
        QStringList names;
        QStringList expected;
    } cases[] = {
        {"https://all.api.radio-browser.info", {"de1.api.radio-browser.info"}, {"https://de1.api.radio-browser.info"}},
        {"https://all.api.radio-browser.info",
         {"nl1.api.radio-browser.info:8443", "nl1.api.radio-browser.info:8443", "RADIO-BROWSER.INFO"},
         {"https://nl1.api.radio-browser.info:8443", "https://RADIO-BROWSER.INFO"}},
        {"http://all.api.radio-browser.info:8080", {"at1.api.radio-browser.info"}, {"http://at1.api.radio-browser.info"}},
        // Any host and port of the list's choosing: refused.
        {"https://all.api.radio-browser.info",
         {"a.test", "evil.test:25", "radio-browser.info.evil.test", "evilradio-browser.info", "127.0.0.1:8080",
          "localhost", "de1.api.radio-browser.info:0", "de1.api.radio-browser.info:65536"},
         {}},
        {"https://all.api.radio-browser.info",
         {"evil.test/path?x=", "a b", "", "-x.test", "host\r\nX: y", "x.test:123456", "x.radio-browser.info/a"},
         {}},
        // A service on this machine names its own mirrors.
        {"http://127.0.0.1:5000", {"a.test", "127.0.0.1:6000", "bad host!"}, {"http://a.test", "http://127.0.0.1:6000"}},
        {"http://localhost:5000", {"127.0.0.1:6000"}, {"http://127.0.0.1:6000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(u' ').toStdString());
        EXPECT_EQ(RadioBrowserDirectory::mirrorsOf(QString::fromUtf8(c.base), c.names), c.expected);
    }
    EXPECT_EQ(RadioBrowserDirectory::serverListNames(serverList({"a.test", "b.test"})), (QStringList{"a.test", "b.test"}));
    for (const QByteArray& junk : {QByteArray(), QByteArray("{}"), QByteArray("[1, null, {\"name\": 5}]")})
        EXPECT_EQ(RadioBrowserDirectory::mirrorsOf(base, RadioBrowserDirectory::serverListNames(junk)), QStringList())
            << junk.toStdString();
}

TEST(RadioBrowserQuery, AHugeServerListIsSortedOutInOnePass)
{
    QStringList names;
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < 100000; ++n)
            names.append(QStringLiteral("m%1.api.radio-browser.info").arg(n));
    }
    const QStringList mirrors = RadioBrowserDirectory::mirrorsOf(QStringLiteral("https://all.api.radio-browser.info"), names);
    ASSERT_EQ(mirrors.size(), 100000);
    EXPECT_EQ(mirrors.last(), QStringLiteral("https://m99999.api.radio-browser.info"));
}

TEST_F(RadioBrowserTest, GenreReloadAsksAMirrorAndFillsSubmenuAndCacheFile)
{
    reloadJazz(answerOf({stationObject(1, "Smooth & Easy"), stationObject(2, "Bebop Hour")}));

    EXPECT_EQ(service.requests(), QStringList{"/json/servers"});
    EXPECT_EQ(mirror.requests(), QStringList{jazzQuery()});
    EXPECT_EQ(form.client.queryUrl(), mirror.baseAddress() + jazzQuery());
    for (const QByteArray& head : service.requestHeads() + mirror.requestHeads())
        EXPECT_TRUE(head.toLower().contains("\r\nuser-agent: tunelark/1.1.5")) << head.toStdString();
    EXPECT_EQ(menuItems(jazz), (QStringList{"Smooth & Easy|" + streamAddress(1), "Bebop Hour|" + streamAddress(2), "-|-",
                                            "Reload|reload"}));
    EXPECT_EQ(readBytes(folder.cachePath("Jazz")),
              ("Smooth & Easy%#$" + streamAddress(1) + "\r\nBebop Hour%#$" + streamAddress(2) + "\r\n").toUtf8());
    EXPECT_TRUE(recorder.messages.isEmpty());

    // The mirror is asked for once per run.
    form.client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(service.requests(), QStringList{"/json/servers"});
    EXPECT_EQ(mirror.requests().size(), 2);
}

TEST_F(RadioBrowserTest, EachListedStationsFaviconIsFetchedOnceIntoTheLogoCache)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    FixtureHttpServer::Route route{png.data()};
    route.contentType = "image/png";
    mirror.setRoute(QStringLiteral("/logo1.png"), route);
    QTemporaryDir cacheDir;
    LogoCache cache(cacheDir.path());
    BackgroundDownload download(5);
    StationLogos logos(cache, download);
    form.client.setLogos(&logos);
    const auto withLogo = [&](int n, const QString& logo) { return withField(stationObject(n, "S"), "favicon", logo); };
    reloadJazz(answerOf({withLogo(1, mirror.baseAddress() + "/logo1.png"), withLogo(2, mirror.baseAddress() + "/gone.png"),
                         withLogo(3, QStringLiteral("javascript:alert(1)")), withLogo(4, QString())}));
    const QDeadlineTimer deadline(30000);
    while ((cache.fileFor(streamAddress(1)).isEmpty() || download.pending() > 0) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    EXPECT_FALSE(cache.fileFor(streamAddress(1)).isEmpty());
    for (int n : {2, 3, 4})
        EXPECT_TRUE(cache.fileFor(streamAddress(n)).isEmpty()) << n;
    const QStringList fetched = mirror.requests().filter(QStringLiteral(".png"));
    EXPECT_EQ(fetched, (QStringList{"/logo1.png", "/gone.png"}));

    // Listed again: nothing is fetched again.
    reloadJazz(answerOf({withLogo(1, mirror.baseAddress() + "/logo1.png"), withLogo(2, mirror.baseAddress() + "/gone.png")}));
    EXPECT_EQ(download.pending(), 0);
    EXPECT_EQ(mirror.requests().filter(QStringLiteral(".png")), fetched);
}

TEST_F(RadioBrowserTest, WithoutAServerListTheRoundRobinAddressServes)
{
    FixtureHttpServer alone;
    FakeMainForm on(sourceAt(alone.baseAddress()));
    on.messages = &recorder;
    alone.setBody(jazzQuery(), stationArray(3));
    on.heads().open(7);
    on.client.queryDirectory(QStringLiteral("Jazz"), on.stationMenu(7), 0, false);
    EXPECT_EQ(alone.requests(), (QStringList{"/json/servers", jazzQuery()}));
    EXPECT_EQ(on.stationMenu(7).count(), 5);
}

TEST_F(RadioBrowserTest, CaptionsAreShortenedAndTheCacheKeepsTheFullName)
{
    globals().maxchar = 10;
    reloadJazz(answerOf({stationObject(1, "A rather long station name")}));
    EXPECT_EQ(jazz.caption(0), QStringLiteral("A rath ..."));
    EXPECT_EQ(readBytes(folder.cachePath("Jazz")), ("A rather long station name%#$" + streamAddress(1) + "\r\n").toUtf8());
}

TEST(RadioBrowserStations, OnlyCheckedPlayableStationsWithinTheBitrate)
{
    const QJsonObject good = stationObject(1, "Good");
    struct Case {
        const char* what;
        QJsonObject station;
        int bitrateMax;
        QString address; // empty: not listed
    };
    const QString resolved = streamAddress(1);
    const QString url = QStringLiteral("http://station1.test/listen.pls");
    const Case cases[] = {
        {"as listed", good, 999, resolved},
        {"last check failed", withField(good, "lastcheckok", 0), 999, {}},
        {"last check as text", withField(good, "lastcheckok", "1"), 999, {}},
        {"no last check", withField(good, "lastcheckok", QJsonValue::Undefined), 999, {}},
        {"codec unknown", withField(good, "codec", "UNKNOWN"), 999, {}},
        {"video", withField(good, "codec", "AAC,H.264"), 999, {}},
        {"no codec", withField(good, "codec", QJsonValue::Undefined), 999, {}},
        {"AAC+", withField(good, "codec", "AAC+"), 999, resolved},
        {"ogg in lower case", withField(good, "codec", "ogg"), 999, resolved},
        {"FLAC", withField(withField(good, "codec", "FLAC"), "bitrate", 0), 56, resolved},
        {"live-streaming playlist", withField(good, "hls", 1), 999, resolved},
        {"live-streaming playlist with video", withField(withField(good, "hls", 1), "codec", "AAC,H.264"), 999, {}},
        {"above the class", withField(good, "bitrate", 192), 128, {}},
        {"at the class", withField(good, "bitrate", 128), 128, resolved},
        {"bit rate as text", withField(good, "bitrate", "320"), 24, resolved},
        {"nothing resolved", withField(good, "url_resolved", ""), 999, url},
        {"resolved not a web address", withField(good, "url_resolved", "ftp://x.test/a"), 999, url},
        {"resolved a number", withField(good, "url_resolved", 17), 999, url},
        {"no address at all", withField(withField(good, "url_resolved", ""), "url", ""), 999, {}},
        {"script address", withField(withField(good, "url_resolved", ""), "url", "javascript:alert(1)"), 999, {}},
        {"name a number", withField(good, "name", 5), 999, {}},
        {"name of blanks", withField(good, "name", " \t\r\n"), 999, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RadioBrowserAnswer answer = readRadioBrowserStations(answerOf({c.station}), -1, c.bitrateMax);
        EXPECT_TRUE(answer.isArray);
        if (c.address.isEmpty()) {
            EXPECT_TRUE(answer.stations.empty());
        } else {
            ASSERT_EQ(answer.stations.size(), 1u);
            EXPECT_EQ(answer.stations[0].address, c.address);
            EXPECT_EQ(answer.stations[0].id, stationUuid(1));
        }
    }
}

TEST_F(RadioBrowserTest, ABitRateBeyondAnyNumberLeavesTheStationWithItsBitRateUnknown)
{
    QByteArray answer = answerOf({stationObject(1, "Huge"), stationObject(2, "Plain")});
    const qsizetype at = answer.indexOf("\"bitrate\":128");
    ASSERT_GE(at, 0);
    answer.replace(at, 13, "\"bitrate\":1e400");
    form.models.selectBandwidth(1); // 24 kbit/s: only a bit rate that is not known passes
    mirror.setBody(jazzQuery(24), answer);
    form.heads().open(7);
    form.client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(stationItems(jazz), QStringList{"Huge|" + streamAddress(1)});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST(RadioBrowserStations, NamesAndAddressesFitTheListLine)
{
    const struct {
        const char* name;
        const char* expected; // empty: not listed
    } names[] = {
        {"Plain", "Plain"},
        {"Two\r\nLines", "Two Lines"},
        {"Split%#$Field", "Split Field"},
        {"%#$%#$", ""},
        {"\t Tab\x07 Bell \x1b", "Tab  Bell"},
        {"Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac", "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const RadioBrowserAnswer answer = readRadioBrowserStations(
            answerOf({withField(stationObject(1, "x"), "name", QString::fromUtf8(n.name))}), -1, -1);
        if (*n.expected == '\0') {
            EXPECT_TRUE(answer.stations.empty());
        } else {
            ASSERT_EQ(answer.stations.size(), 1u);
            EXPECT_EQ(answer.stations[0].name, QString::fromUtf8(n.expected));
        }
    }

    for (const char* address : {"http://a.test/x\r\nHost: b", "http://a.test/%#$x", "http://a.test/a b", "http://a.test/\x01",
                                "http:///nohost", "file:///etc/passwd", "http://a.test/%zz", ""})
        EXPECT_EQ(usableStationAddress(QString::fromUtf8(address)), QString()) << address;
    for (const char* address : {"http://a.test:8000/live", "HTTPS://a.test/x?y=1&z=%20", "http://[::1]:8000/"})
        EXPECT_EQ(usableStationAddress(QString::fromUtf8(address)), QString::fromUtf8(address)) << address;
}

TEST_F(RadioBrowserTest, JunkEntriesNeverBreakTheCacheFile)
{
    const QJsonObject good = stationObject(1, "Good");
    const QByteArray answer = answerOf({
        42, QJsonValue::Null, "a string", QJsonArray{1, 2}, QJsonObject{},
        withField(good, "name", "Two\r\nLines"),
        withField(withField(good, "name", "Sep%#$arated"), "url_resolved", "http://a.test/1"),
        withField(withField(good, "name", "Bad address"), "url_resolved", "http://a.test/%#$"),
        withField(withField(good, "name", "Bad url"), "url", "http://a.test/\r\nx"),
        withField(withField(good, "name", QJsonValue::Null), "url_resolved", "http://a.test/3"),
        withField(withField(good, "stationuuid", 12), "url_resolved", "http://a.test/4"),
    });
    reloadJazz(answer);

    const QStringList expected = {"Two Lines|" + streamAddress(1), "Sep arated|http://a.test/1",
                                  "Bad address|http://station1.test/listen.pls", "Bad url|" + streamAddress(1),
                                  "Good|http://a.test/4"};
    EXPECT_EQ(stationItems(jazz), expected);
    // Read back, the cache gives the very same submenu: no line was split or skipped.
    const QStringList lines = readTextLines(folder.cachePath("Jazz"), kListFileLimit);
    EXPECT_EQ(lines.size(), expected.size());
    MenuModel& readBack = form.stationMenu(8);
    form.client.ladeoffline(readBack, folder.cachePath("Jazz"), QString());
    EXPECT_EQ(menuItems(readBack), menuItems(jazz));
}

TEST_F(RadioBrowserTest, AnswersWithoutStationsKeepSubmenuAndCacheFile)
{
    reloadJazz(stationArray(2));
    const QByteArray cached = readBytes(folder.cachePath("Jazz"));
    const QStringList menu = menuItems(jazz);
    const QByteArray notCheckedOk = answerOf({withField(stationObject(3, "Down"), "lastcheckok", 0)});
    for (const QByteArray& answer : {QByteArray(), QByteArray("[]"), QByteArray("{\"error\": \"overloaded\"}"),
                                     QByteArray("<html><body>502 Bad Gateway</body></html>"), QByteArray("[{\"name\":"),
                                     QByteArray("null"), QByteArray("42"), QByteArray("\xff\xfe[]"), notCheckedOk}) {
        SCOPED_TRACE(answer.toStdString());
        reloadJazz(answer);
        EXPECT_EQ(form.client.firstMarkerPos(), 0); // the caller sends its fallback query
        EXPECT_EQ(readBytes(folder.cachePath("Jazz")), cached);
        EXPECT_EQ(menuItems(jazz), menu);
    }
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(RadioBrowserTest, AnErrorStatusIsReadLikeAnyAnswer)
{
    FixtureHttpServer::Route overloaded{QByteArray("{\"error\": true}")};
    overloaded.status = 503;
    mirror.setRoute(jazzQuery(), overloaded);
    form.heads().open(7);
    form.client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(form.client.firstMarkerPos(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(RadioBrowserTest, HugeAnswerIsCutToTheEntriesAskedFor)
{
    QJsonArray array;
    for (int n = 1; n <= 100000; ++n)
        array.append(QJsonObject{{"stationuuid", stationUuid(n)}, {"name", QStringLiteral("S%1").arg(n)},
                                 {"url_resolved", streamAddress(n)}, {"codec", "MP3"}, {"lastcheckok", 1}});
    const QByteArray answer = toJson(array);

    reloadJazz(answer);
    EXPECT_EQ(jazz.count(), 22);

    form.models.maxentry = QStringLiteral("100000");
    mirror.setBody(jazzQuery(999, "100000"), answer);
    form.client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(jazz.count(), 100002);
    EXPECT_EQ(readTextLines(folder.cachePath("Jazz"), kListFileLimit).size(), 100000);
}

TEST_F(RadioBrowserTest, WhenNoAddressAnswersItIsToldOnceAndTheMirrorsAreFoundAgain)
{
    reloadJazz(stationArray(2));
    const QByteArray cached = readBytes(folder.cachePath("Jazz"));
    FixtureHttpServer::Route drop;
    drop.dropConnection = true;
    mirror.setRoute(jazzQuery(), drop);
    service.setRoute(jazzQuery(), drop);
    mirror.clearRequests();
    service.clearRequests();

    form.client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(recorder.messages, QStringList{"vek|Not Online or Site unreachable"});
    EXPECT_EQ(form.client.inetState(), Downloader::kStateFailed);
    EXPECT_EQ(form.client.firstMarkerPos(), 1); // no fallback after a failed transfer
    EXPECT_EQ(readBytes(folder.cachePath("Jazz")), cached);
    EXPECT_EQ(mirror.requestsWithoutResends(), QStringList{jazzQuery()});
    EXPECT_EQ(service.requestsWithoutResends(), QStringList{jazzQuery()});

    // The network is back: the next query looks for the mirrors again.
    mirror.setBody(jazzQuery(), stationArray(1));
    form.client.queryDirectory(QStringLiteral("Jazz"), jazz, 0, false);
    EXPECT_EQ(service.requestsWithoutResends(), (QStringList{jazzQuery(), "/json/servers"}));
    EXPECT_EQ(jazz.count(), 3);
    EXPECT_EQ(recorder.messages.size(), 1);
}

namespace {
// The DNS answer a test gives, and how often it was asked.
class FakeMirrorLookup : public MirrorLookup {
public:
    FakeMirrorLookup(QStringList names, int* asked) : names_(std::move(names)), asked_(asked) {}
    QStringList mirrors() override
    {
        ++*asked_;
        return names_;
    }

private:
    QStringList names_;
    int* asked_;
};

std::function<std::unique_ptr<DirectorySource>(Downloader&)> sourceWithDns(const QString& base, const QStringList& names,
                                                                           int* asked)
{
    return [=](Downloader& download) {
        return std::make_unique<RadioBrowserDirectory>(base, download, makeNetworkClickCounter(),
                                                       std::make_unique<FakeMirrorLookup>(names, asked));
    };
}

QString hostAndPort(const FixtureHttpServer& server)
{
    return QStringLiteral("127.0.0.1:%1").arg(server.port());
}
} // namespace

TEST_F(RadioBrowserTest, TheMirrorsOfTheDnsRecordsComeBeforeTheServerList)
{
    int asked = 0;
    FakeMainForm on(sourceWithDns(service.baseAddress(), {hostAndPort(mirror)}, &asked));
    on.messages = &recorder;
    reloadJazz(stationArray(2), on);
    reloadJazz(stationArray(2), on);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(mirror.requests(), (QStringList{jazzQuery(), jazzQuery()}));
    EXPECT_EQ(on.stationMenu(7).count(), 4);
}

TEST_F(RadioBrowserTest, ADeadMirrorIsPassedOverForTheOthersAndTheBase)
{
    FixtureHttpServer::Route drop;
    drop.dropConnection = true;
    FixtureHttpServer dead;
    dead.setRoute(jazzQuery(), drop);
    FixtureHttpServer alsoDead;
    alsoDead.setRoute(jazzQuery(), drop);
    service.setBody(jazzQuery(), stationArray(3));
    const struct {
        const char* how;
        QStringList dns;
        QByteArray servers;
        QStringList expectedAtBase;
    } cases[] = {
        {"from the DNS records", {hostAndPort(dead), hostAndPort(alsoDead)}, {}, {jazzQuery(), jazzQuery()}},
        {"from the server list", {}, serverList({hostAndPort(dead)}), {"/json/servers", jazzQuery(), jazzQuery()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        service.clearRequests();
        dead.clearRequests();
        alsoDead.clearRequests();
        if (!c.servers.isEmpty())
            service.setBody(QStringLiteral("/json/servers"), c.servers);
        int asked = 0;
        FakeMainForm on(sourceWithDns(service.baseAddress(), c.dns, &asked));
        on.messages = &recorder;
        reloadJazz(stationArray(2), on);
        EXPECT_TRUE(recorder.messages.isEmpty());
        EXPECT_EQ(stationItems(on.stationMenu(7)).size(), 3);
        EXPECT_EQ(dead.requestsWithoutResends(), QStringList{jazzQuery()});
        EXPECT_EQ(alsoDead.requestsWithoutResends(), c.dns.size() > 1 ? QStringList{jazzQuery()} : QStringList());

        // The dead are not asked again in this run.
        reloadJazz(stationArray(2), on);
        EXPECT_EQ(service.requestsWithoutResends(), c.expectedAtBase);
        EXPECT_EQ(dead.requestsWithoutResends().size(), 1);
    }
}

TEST_F(RadioBrowserTest, OfManyDeadMirrorsOnlyAFewAreTriedBeforeTheBase)
{
    FixtureHttpServer::Route drop;
    drop.dropConnection = true;
    std::vector<std::unique_ptr<FixtureHttpServer>> dead;
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        dead.push_back(std::make_unique<FixtureHttpServer>());
        dead.back()->setRoute(jazzQuery(), drop);
        names.append(QStringLiteral("127.0.0.1:%1").arg(dead.back()->port()));
    }
    service.setBody(QStringLiteral("/json/servers"), serverList(names));
    service.setBody(jazzQuery(), stationArray(1));
    reloadJazz(stationArray(2));

    qsizetype tried = 0;
    for (const auto& server : dead)
        tried += server->requestsWithoutResends().size();
    EXPECT_EQ(tried, 8);
    EXPECT_EQ(service.requests(), (QStringList{"/json/servers", jazzQuery()}));
    EXPECT_EQ(jazz.count(), 3);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(RadioBrowserTest, SearchIsANameSearchIntoSearchDat)
{
    const QString target = QStringLiteral("/json/stations/search?name=lark%20%26%20song&bitrateMax=999&limit=20") + kTail;
    mirror.setBody(target, answerOf({stationObject(4, "Lark & Song FM")}));
    form.client.setSearchTerm(QStringLiteral("lark & song"));
    form.heads().open(kSearchGenre);
    MenuModel& search = form.stationMenu(kSearchGenre);
    form.client.queryDirectory(QStringLiteral("search"), search, 0, false);

    EXPECT_EQ(mirror.requests(), QStringList{target});
    EXPECT_EQ(menuItems(search), (QStringList{"Lark & Song FM|" + streamAddress(4), "-|-", "New Search|search"}));
    EXPECT_EQ(readBytes(folder.cachePath("search")), ("Lark & Song FM%#$" + streamAddress(4) + "\r\n").toUtf8());
}

TEST_F(RadioBrowserTest, ReloadAllFallsBackToANameSearchForAnEmptyTag)
{
    for (int i = 0; i < kSearchGenre; ++i)
        form.heads().setVisible(i, i == 7 || i == 0);
    mirror.setBody(QStringLiteral("/json/stations/topclick/20"), stationArray(2));
    mirror.setBody(jazzQuery(), "[]");
    const QString byName = QStringLiteral("/json/stations/search?name=Jazz&bitrateMax=999&limit=20") + kTail;
    mirror.setBody(byName, answerOf({stationObject(9, "Jazz by Name")}));
    GenreReload reload(form, form.client, form.models, form.texts);
    reload.startReloadAll();

    EXPECT_EQ(mirror.requests(), (QStringList{"/json/stations/topclick/20", jazzQuery(), byName}));
    EXPECT_EQ(form.stationMenu(0).count(), 4);
    EXPECT_EQ(stationItems(jazz), QStringList{"Jazz by Name|" + streamAddress(9)});
}

TEST_F(RadioBrowserTest, TopStreamsKeepToTheBandwidthClass)
{
    form.models.selectBandwidth(1); // 24 kbit/s: the most played list is cut on our side
    QJsonArray top{stationObject(1, "Loud"), withField(stationObject(2, "Thin"), "bitrate", 24)};
    mirror.setBody(QStringLiteral("/json/stations/topclick/20"), toJson(top));
    form.heads().open(0);
    form.client.queryDirectory(QStringLiteral("TopTen"), form.stationMenu(0), 0, false);
    EXPECT_EQ(stationItems(form.stationMenu(0)), QStringList{"Thin|" + streamAddress(2)});
}

TEST_F(RadioBrowserTest, StartingAStationCountsAClickWithoutWaitingForIt)
{
    reloadJazz(stationArray(2));
    // The click is never answered: a start that waited for it would hang here.
    FixtureHttpServer::Route silent;
    silent.sentBytes = 0;
    silent.holdOpen = true;
    const QString click = QStringLiteral("/json/url/") + stationUuid(2);
    mirror.setRoute(click, silent);

    MenuModel other;
    other.setTag(0, QStringLiteral("http://unknown.test/stream"));
    form.client.stationStarted(jazz, 1);
    form.client.stationStarted(other, 0);

    ASSERT_TRUE(waitUntil([&] { return mirror.requests().contains(click); }));
    EXPECT_TRUE(mirror.requestHeads().last().toLower().contains("\r\nuser-agent: tunelark/1.1.5"));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(mirror.requests().count(click), 1);
    EXPECT_EQ(mirror.requests().filter(QStringLiteral("/json/url/")).size(), 1);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(RadioBrowserTest, ClicksAfterARestartComeFromTheStoredIds)
{
    reloadJazz(stationArray(3));
    FixtureHttpServer::Route drop;
    drop.dropConnection = true;
    const QString click = QStringLiteral("/json/url/") + stationUuid(3);
    service.setRoute(click, drop); // a failed click is nobody's concern

    // A new run that has not asked the service anything yet: the round-robin address.
    FakeMainForm restarted(sourceAt(service.baseAddress()));
    restarted.messages = &recorder;
    restarted.client.ladeoffline(restarted.stationMenu(7), folder.cachePath("Jazz"), QString());
    restarted.client.stationStarted(restarted.stationMenu(7), 2);

    ASSERT_TRUE(waitUntil([&] { return service.requests().contains(click); }));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(RadioBrowserTest, OfStationsSharingAnAddressTheOneClickedIsCounted)
{
    QJsonArray shared;
    for (int n = 1; n <= 3; ++n)
        shared.append(withField(stationObject(n, QStringLiteral("Shared %1").arg(n)), "url_resolved", streamAddress(9)));
    reloadJazz(toJson(shared));
    const auto clicksAt = [](const FixtureHttpServer& server) { return server.requests().filter(QStringLiteral("/json/url/")); };

    form.client.stationStarted(jazz, 1);
    ASSERT_TRUE(waitUntil([&] { return !clicksAt(mirror).isEmpty(); }));
    EXPECT_EQ(clicksAt(mirror), QStringList{"/json/url/" + stationUuid(2)});

    // After a restart the ids come back with the cache file; a favorite of
    // the shared address is known by its caption, and one that none matches
    // is counted for nobody.
    FakeMainForm restarted(sourceAt(service.baseAddress()));
    restarted.messages = &recorder;
    MenuModel& menu = restarted.stationMenu(7);
    restarted.client.ladeoffline(menu, folder.cachePath("Jazz"), QString());
    MenuModel favorites;
    favorites.setCaption(0, QStringLiteral("Renamed"));
    favorites.setTag(0, streamAddress(9));
    favorites.append(QStringLiteral("Shared 3"), streamAddress(9));
    restarted.client.stationStarted(favorites, 0);
    restarted.client.stationStarted(menu, 0);
    restarted.client.stationStarted(favorites, 1);
    ASSERT_TRUE(waitUntil([&] { return clicksAt(service).size() >= 2; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    QStringList clicks = clicksAt(service);
    clicks.sort();
    EXPECT_EQ(clicks, (QStringList{"/json/url/" + stationUuid(1), "/json/url/" + stationUuid(3)}));
}

// A vote goes out only when asked for, for the station started last, and
// the service's own answer is what the user is told.
TEST_F(RadioBrowserTest, AVoteIsSentForTheStartedStationAndItsAnswerTold)
{
    reloadJazz(stationArray(2));
    const QString vote = QStringLiteral("/json/vote/") + stationUuid(2);
    const auto votes = [&] { return mirror.requests().filter(QStringLiteral("/json/vote/")); };
    ASSERT_TRUE(form.client.takesVotes());
    const QString title = QString::fromLatin1(kMessageTitle) + u'|';

    form.client.voteForStartedStation();
    EXPECT_EQ(recorder.messages, QStringList{title + Texts::builtIn(TextId::VoteUnknownStation)});
    EXPECT_TRUE(votes().isEmpty());
    form.client.stationStarted(jazz, 1);
    ASSERT_TRUE(waitUntil([&] { return mirror.requests().contains(QStringLiteral("/json/url/") + stationUuid(2)); }));
    EXPECT_TRUE(votes().isEmpty()) << "a start counts a click, never a vote";

    FixtureHttpServer::Route dropped;
    dropped.dropConnection = true;
    struct Case {
        const char* name;
        FixtureHttpServer::Route answer;
        QString told;
    };
    const Case cases[] = {
        {"counted", {R"({"ok":true,"message":"voted for station successfully"})"}, "voted for station successfully"},
        {"refused by the service",
         {R"({"ok":false,"message":"VoteError 'you are voting for the same station too often'"})"},
         "VoteError 'you are voting for the same station too often'"},
        {"counted without words", {R"({"ok":true})"}, Texts::builtIn(TextId::VoteCounted)},
        {"no JSON", {"<html>busy</html>"}, Texts::builtIn(TextId::VoteNoAnswer)},
        {"no answer", dropped, Texts::builtIn(TextId::VoteNoAnswer)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mirror.setRoute(vote, c.answer);
        mirror.clearRequests();
        recorder.messages.clear();
        form.client.voteForStartedStation();
        EXPECT_EQ(recorder.messages, QStringList{title + c.told});
        EXPECT_EQ(mirror.requestsWithoutResends().filter(QStringLiteral("/json/")), QStringList{vote});
    }
}

TEST_F(RadioBrowserTest, PageDirectoryTakesNoVotes)
{
    FakeMainForm pages(mirror.baseAddress());
    pages.messages = &recorder;
    EXPECT_FALSE(pages.client.takesVotes());
    pages.client.voteForStartedStation();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(mirror.requests().isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(RadioBrowserTest, PageDirectoryCountsNoClicks)
{
    FakeMainForm pages(mirror.baseAddress());
    pages.messages = &recorder;
    MenuModel menu;
    menu.setTag(0, streamAddress(1));
    pages.client.stationStarted(menu, 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(mirror.requests().isEmpty());
}

namespace {
// radiobrowser_server.py on a free port, serving the stations of a file.
class ServiceProcess {
public:
    explicit ServiceProcess(const QJsonArray& stations)
    {
        writeFileAtomically(root_.filePath("stations.json"), toJson(stations));
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/tests/support/radiobrowser_server.py"),
                        QStringLiteral("--stations"), root_.filePath("stations.json"), QStringLiteral("--port"),
                        QStringLiteral("0"), QStringLiteral("--log"), root_.filePath("requests.log")});
        if (process_.waitForReadyRead(10000))
            port_ = QString::fromLatin1(process_.readLine()).section(u' ', 1).trimmed().toInt();
    }
    ~ServiceProcess()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    bool started() const { return port_ != 0; }
    QStringList requests() const { return readTextLines(root_.filePath("requests.log"), kListFileLimit); }

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};

QJsonObject taggedStation(int n, const QString& name, const QString& tags)
{
    return withField(stationObject(n, name), "tags", tags);
}
} // namespace

TEST_F(RadioBrowserTest, ReloadAllFromTheServiceFillsEveryGenre)
{
    QJsonArray stations;
    int n = 0;
    for (int i = 1; i < kSearchGenre; ++i) {
        const QString key = QLatin1String(genreKeys[static_cast<size_t>(i)]);
        if (key == u"Comedy")
            continue; // no station has the tag: the name search finds one
        const QString tag = RadioBrowserDirectory::tagOfGenre(key);
        stations.append(taggedStation(++n, key + QStringLiteral(" One"), tag + QStringLiteral(",other")));
        stations.append(taggedStation(++n, key + QStringLiteral(" Two"), QStringLiteral("x,") + tag));
    }
    stations.append(withField(taggedStation(++n, QStringLiteral("Jazz Broken"), QStringLiteral("jazz")), "lastcheckok", 0));
    stations.append(taggedStation(++n, QStringLiteral("The Comedy Hour"), QStringLiteral("humour")));
    ServiceProcess python(stations);
    ASSERT_TRUE(python.started());

    FakeMainForm on(sourceAt(python.base()));
    on.messages = &recorder;
    GenreReload reload(on, on.client, on.models, on.texts);
    reload.startReloadAll();

    QStringList expected = {QStringLiteral("/json/servers"), QStringLiteral("/json/stations/topclick/20")};
    for (int i = 1; i < kSearchGenre; ++i) {
        const QString key = QLatin1String(genreKeys[static_cast<size_t>(i)]);
        expected.append(RadioBrowserDirectory::buildQueryUrl({}, DirectoryQuery{key, false, {}, 0, "20"}));
        if (key == u"Comedy")
            expected.append(RadioBrowserDirectory::buildQueryUrl({}, DirectoryQuery{key, true, {}, 0, "20"}));
    }
    EXPECT_EQ(python.requests(), expected);
    EXPECT_EQ(on.stationMenu(0).count(), 20 + 2);
    EXPECT_EQ(stationItems(on.stationMenu(3)), QStringList{"The Comedy Hour|" + streamAddress(n)});
    for (int i = 1; i < kSearchGenre; ++i) {
        const QString key = QLatin1String(genreKeys[static_cast<size_t>(i)]);
        if (key != u"Comedy") {
            EXPECT_EQ(stationItems(on.stationMenu(i)).size(), 2) << key.toStdString();
        }
    }
    EXPECT_TRUE(recorder.messages.isEmpty());

    // Station n streams from streamN.test.
    const QString address = on.stationMenu(7).tag(0);
    const int number = QRegularExpression(QStringLiteral("stream(\\d+)\\.test")).match(address).captured(1).toInt();
    on.client.stationStarted(on.stationMenu(7), 0);
    const QString click = QStringLiteral("/json/url/") + stationUuid(number);
    ASSERT_TRUE(waitUntil([&] { return python.requests().contains(click); }));
}
