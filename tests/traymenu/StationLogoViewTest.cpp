// The logos kept for stations beside them in the menus, in the player
// window and for the media controls; none at all with site.cfg's logos=0.
#include "tests/traymenu/TrayMenuFixture.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "core/LogoCache.h"
#include "core/SiteConfig.h"
#include "directory/StationLogos.h"
#include "playback/PlayerMediaStatus.h"
#include "playback/PlayerWindow.h"
#include "tests/support/NoServices.h"
#include "traymenu/FavoritesList.h"

namespace {
QByteArray redPng()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// XDG_CACHE_HOME pointed into the test's folder while it runs.
class CacheHome {
public:
    explicit CacheHome(const QString& folder) : old_(qgetenv("XDG_CACHE_HOME")), had_(qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", folder.toUtf8());
    }
    ~CacheHome()
    {
        if (had_)
            qputenv("XDG_CACHE_HOME", old_);
        else
            qunsetenv("XDG_CACHE_HOME");
    }

private:
    QByteArray old_;
    bool had_;
};
} // namespace

TEST_F(TrayMenuTest, AKeptLogoShowsInTheMenuThePlayerWindowAndTheMediaControls)
{
    CacheHome home(dir_.filePath(QStringLiteral("cache")));
    const QString withLogo = QStringLiteral("http://127.0.0.1:9/lark.pls");
    ASSERT_TRUE(LogoCache(LogoCache::defaultFolder()).store(withLogo, redPng()));
    EXPECT_TRUE(LogoCache::defaultFolder().startsWith(dir_.filePath(QStringLiteral("cache/tunelark/logos"))));

    Form1& f = loadForm();
    ASSERT_NE(f.stationLogos(), nullptr);
    addStations(*f.menus.subfavs, {{"Lark", withLogo}, {"Plain", QStringLiteral("http://127.0.0.1:9/plain.pls")}});
    emit f.menus.menu(f.menus.subfavs)->aboutToShow();
    EXPECT_FALSE(action(f.menus.subfavs, kFirstFavorite)->icon().isNull());
    EXPECT_TRUE(action(f.menus.subfavs, kFirstFavorite + 1)->icon().isNull());

    NoStationSteps steps;
    PlayerMediaStatus media(f.player(), steps);
    click(*f.menus.subfavs, kFirstFavorite);
    const QString file = f.stationLogos()->fileFor(withLogo);
    EXPECT_EQ(f.player().state().logo(), file);
    EXPECT_EQ(media.artUrl(), QUrl::fromLocalFile(file).toString());
    ASSERT_NE(f.player().window(), nullptr);
    EXPECT_FALSE(f.player().window()->stationLogo->pixmap().isNull());

    click(*f.menus.subfavs, kFirstFavorite + 1); // a station without one
    EXPECT_TRUE(f.player().state().logo().isEmpty());
    EXPECT_TRUE(media.artUrl().isEmpty());
    EXPECT_TRUE(f.player().window()->stationLogo->isHidden());
}

TEST_F(TrayMenuTest, SiteConfigCanTurnTheLogosOff)
{
    CacheHome home(dir_.filePath(QStringLiteral("cache")));
    const QString withLogo = QStringLiteral("http://127.0.0.1:9/lark.pls");
    ASSERT_TRUE(LogoCache(LogoCache::defaultFolder()).store(withLogo, redPng()));
    siteConfig().logos = false;
    Form1& f = loadForm();
    EXPECT_EQ(f.stationLogos(), nullptr);
    addStations(*f.menus.subfavs, {{"Lark", withLogo}});
    emit f.menus.menu(f.menus.subfavs)->aboutToShow();
    EXPECT_TRUE(action(f.menus.subfavs, kFirstFavorite)->icon().isNull());
    click(*f.menus.subfavs, kFirstFavorite);
    EXPECT_TRUE(f.player().state().logo().isEmpty());
}

TEST_F(TrayMenuTest, ALogoThatArrivesWhileItsStationPlaysShowsAtOnce)
{
    CacheHome home(dir_.filePath(QStringLiteral("cache")));
    FixtureHttpServer::Route route{redPng()};
    route.contentType = "image/png";
    server_.setRoute(QStringLiteral("/logo.png"), route);
    const QString station = QStringLiteral("http://127.0.0.1:9/lark.pls");
    Form1& f = loadForm();
    addStations(*f.menus.subfavs, {{"Lark", station}});
    click(*f.menus.subfavs, kFirstFavorite);
    EXPECT_TRUE(f.player().state().logo().isEmpty());

    bool arrived = false;
    QObject::connect(f.stationLogos(), &StationLogos::logoReady, [&] { arrived = true; });
    f.stationLogos()->want(station, server_.baseAddress() + QStringLiteral("/logo.png"));
    const QDeadlineTimer deadline(30000);
    while (!arrived && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(f.player().state().logo(), f.stationLogos()->fileFor(station));
    EXPECT_EQ(f.menus.subfavs->icon(kFirstFavorite), f.stationLogos()->fileFor(station));
    EXPECT_FALSE(action(f.menus.subfavs, kFirstFavorite)->icon().isNull());
}
