// The player as an MPRIS2 media player on a private session bus: what the
// desktop reads, the commands it gives, and the PropertiesChanged signals it
// gets, in order.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QEventLoop>
#include <QTimer>
#include <QDBusVariant>
#include <QStringList>

#include <limits>

#include "desktop/MprisService.h"
#include "tests/desktop/BusFixture.h"
#include "tests/desktop/FakePlayerStatus.h"
#include "tests/support/TestServices.h"

namespace {
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// The PropertiesChanged signals the desktop got, one "Name=value" list each.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    QList<QStringList> changes;

public slots:
    void onChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
    {
        QStringList entry{interface};
        for (auto it = changed.begin(); it != changed.end(); ++it)
            entry.append(it.key() + u'=' + describe(it.value()));
        if (!invalidated.isEmpty())
            entry.append(QStringLiteral("invalidated ") + invalidated.join(u','));
        changes.append(entry);
    }

public:
    static QString describe(const QVariant& value)
    {
        if (value.canConvert<QDBusArgument>()) {
            QVariantMap map;
            value.value<QDBusArgument>() >> map;
            QStringList fields;
            for (auto it = map.begin(); it != map.end(); ++it)
                fields.append(it.key() + u':' + describe(it.value()));
            return u'{' + fields.join(u' ') + u'}';
        }
        if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
            return value.value<QDBusObjectPath>().path();
        if (value.userType() == QMetaType::QStringList)
            return u'[' + value.toStringList().join(u',') + u']';
        return value.toString();
    }
};

class MprisTest : public ::testing::Test, protected BusFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(service.registerOnBus());
        ASSERT_TRUE(desktop.connect(MprisService::kServiceName, MprisService::kObjectPath, kProperties,
                                    QStringLiteral("PropertiesChanged"), &recorder,
                                    SLOT(onChanged(QString, QVariantMap, QStringList))));
    }

    QVariant get(const QString& interface, const QString& name)
    {
        const QDBusMessage reply =
            call(MprisService::kServiceName, MprisService::kObjectPath, kProperties, QStringLiteral("Get"), {interface, name});
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
    }
    QString getText(const QString& name) { return ChangeRecorder::describe(get(kPlayer, name)); }

    QDBusMessage command(const QString& method)
    {
        return call(MprisService::kServiceName, MprisService::kObjectPath, kPlayer, method);
    }

    // Lets the signals sent so far arrive.
    void settle()
    {
        get(kRoot, QStringLiteral("Identity")); // a round trip behind every signal sent before it
    }

    FakePlayerStatus player;
    RecordingMessages messages;
    MprisService service{player, program, messages};
    ChangeRecorder recorder;
};
} // namespace

TEST_F(MprisTest, TheDesktopReadsWhoWeAreAndWhatPlays)
{
    EXPECT_EQ(get(kRoot, "Identity").toString(), QStringLiteral("Tunelark"));
    EXPECT_EQ(get(kRoot, "DesktopEntry").toString(), QStringLiteral("tunelark"));
    EXPECT_EQ(get(kRoot, "CanQuit").toBool(), false);
    EXPECT_EQ(get(kRoot, "CanRaise").toBool(), true);
    EXPECT_EQ(getText("PlaybackStatus"), QStringLiteral("Stopped"));
    EXPECT_EQ(getText("Metadata"), QStringLiteral("{mpris:trackid:/org/mpris/MediaPlayer2/TrackList/NoTrack}"));
    EXPECT_EQ(get(kPlayer, "CanPlay").toBool(), false);
    EXPECT_EQ(get(kPlayer, "CanControl").toBool(), true);
    EXPECT_EQ(get(kPlayer, "CanSeek").toBool(), false);

    player.level = 2500;
    player.start(QStringLiteral("Lark FM"), QStringLiteral("Miles Davis - So What"));
    EXPECT_EQ(getText("PlaybackStatus"), QStringLiteral("Playing"));
    EXPECT_EQ(getText("Metadata"), QStringLiteral("{mpris:trackid:/org/velquor/tunelark/track/1 xesam:album:Lark FM "
                                                  "xesam:artist:[Miles Davis] xesam:title:So What}"));
    EXPECT_DOUBLE_EQ(get(kPlayer, "Volume").toDouble(), 0.25);
    EXPECT_EQ(get(kPlayer, "CanPause").toBool(), true);

    // A stream without titles: the station is the title.
    player.newTitle({});
    EXPECT_EQ(getText("Metadata"),
              QStringLiteral("{mpris:trackid:/org/velquor/tunelark/track/2 xesam:album:Lark FM xesam:title:Lark FM}"));

    const QDBusMessage all =
        call(MprisService::kServiceName, MprisService::kObjectPath, kProperties, QStringLiteral("GetAll"), {kPlayer});
    ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage);
    QVariantMap values;
    all.arguments().first().value<QDBusArgument>() >> values;
    EXPECT_EQ(values.value("Position").userType(), QMetaType::LongLong);
    for (const char* name : {"PlaybackStatus", "Rate", "Metadata", "Volume", "Position", "MinimumRate", "MaximumRate",
                             "CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"})
        EXPECT_TRUE(values.contains(QLatin1String(name))) << name;
}

TEST_F(MprisTest, CommandsReachThePlayerAndPauseStopsTheStream)
{
    command("Play"); // nothing to play yet
    player.start(QStringLiteral("Lark FM"), QStringLiteral("A - B"));
    command("Play"); // already playing
    command("Pause");
    command("Pause"); // already stopped
    command("PlayPause");
    command("PlayPause");
    command("Play");
    command("Stop");
    command("Stop");
    for (const char* ignored : {"Next", "Previous"}) // a station of no list
        EXPECT_EQ(command(ignored).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(player.commands, (QStringList{"stop", "play", "stop", "play", "stop"}));

    const auto setVolume = [&](double volume) {
        return call(MprisService::kServiceName, MprisService::kObjectPath, kProperties, QStringLiteral("Set"),
                    {kPlayer, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(volume))});
    };
    player.commands.clear();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double volume : {0.5, 0.0, 1.7, -0.2, inf, nan, -inf, 0.33333})
        EXPECT_EQ(setVolume(volume).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(player.commands, (QStringList{"volume 5000", "volume 0", "volume 10000", "volume 0", "volume 10000",
                                            "volume 0", "volume 3333"}));
    EXPECT_DOUBLE_EQ(get(kPlayer, "Volume").toDouble(), 0.3333);
}

TEST_F(MprisTest, TheDesktopHasItsAnswerWhileAStationIsStillStarting)
{
    player.station = QStringLiteral("Lark FM");
    QDBusPendingCall answer{QDBusPendingCall::fromError(QDBusError())};
    bool answeredWhileStarting = false;
    player.whilePlayStarts = [&] {
        // The playlist download: events go on until the desktop has its answer, or 5 s.
        QEventLoop download;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &download, [&] {
            answeredWhileStarting = answer.isFinished();
            if (answeredWhileStarting)
                download.quit();
        });
        poll.start(10);
        QTimer::singleShot(5000, &download, &QEventLoop::quit);
        download.exec();
    };
    answer = desktop.asyncCall(
        QDBusMessage::createMethodCall(MprisService::kServiceName, MprisService::kObjectPath, kPlayer, "Play"));
    ASSERT_TRUE(waitUntil([&] { return player.playing; }));
    EXPECT_TRUE(answeredWhileStarting);
    EXPECT_FALSE(answer.isError());
}

TEST_F(MprisTest, EveryChangeIsSignalledOnceWithWhatChanged)
{
    player.start(QStringLiteral("Lark FM"), QStringLiteral("Miles Davis - So What"));
    player.newTitle(QStringLiteral("Miles Davis - So What")); // the same again: nothing changed
    player.newTitle(QStringLiteral("Bill Evans - Peace Piece"));
    player.setVolume(5000);
    player.stop();
    settle();

    const QString station = QStringLiteral("xesam:album:Lark FM");
    const QList<QStringList> expected = {
        {kPlayer, "CanPause=true", "CanPlay=true",
         "Metadata={mpris:trackid:/org/velquor/tunelark/track/1 " + station + " xesam:artist:[Miles Davis] xesam:title:So What}",
         "PlaybackStatus=Playing"},
        {kPlayer, "Metadata={mpris:trackid:/org/velquor/tunelark/track/2 " + station
                      + " xesam:artist:[Bill Evans] xesam:title:Peace Piece}"},
        {kPlayer, "Volume=0.5"},
        {kPlayer, "CanPause=false", "Metadata={mpris:trackid:/org/velquor/tunelark/track/3 " + station + " xesam:title:Lark FM}",
         "PlaybackStatus=Stopped"},
    };
    EXPECT_EQ(recorder.changes, expected);
}

TEST_F(MprisTest, AStationFromAListStepsToItsNeighboursAndShowsItsLogo)
{
    player.stepping = true;
    player.logo = QStringLiteral("file:///tmp/logos/lark.png");
    EXPECT_EQ(get(kPlayer, "CanGoNext").toBool(), false); // nothing plays
    player.start(QStringLiteral("Lark FM"), QString());
    EXPECT_EQ(get(kPlayer, "CanGoNext").toBool(), true);
    EXPECT_EQ(get(kPlayer, "CanGoPrevious").toBool(), true);
    EXPECT_EQ(getText("Metadata"), QStringLiteral("{mpris:artUrl:file:///tmp/logos/lark.png mpris:trackid:/org/velquor/"
                                                  "tunelark/track/1 xesam:album:Lark FM xesam:title:Lark FM}"));
    command("Next");
    command("Previous");
    call(MprisService::kServiceName, MprisService::kObjectPath, kRoot, QStringLiteral("Raise"));
    ASSERT_TRUE(waitUntil([&] { return player.commands.size() == 3; }));
    EXPECT_EQ(player.commands, (QStringList{"next", "previous", "raise"}));
    player.stop();
    settle();
    ASSERT_FALSE(recorder.changes.isEmpty());
    EXPECT_TRUE(recorder.changes.first().contains(QStringLiteral("CanGoNext=true")));
    EXPECT_TRUE(recorder.changes.last().contains(QStringLiteral("CanGoNext=false")));
    EXPECT_TRUE(recorder.changes.last().contains(QStringLiteral("CanGoPrevious=false")));
}

TEST_F(MprisTest, ASecondPlayerWaitsForTheNameSaysSoOnceAndTakesItWhenTheFirstLeaves)
{
    const QString first = desktop.interface()->serviceOwner(MprisService::kServiceName).value();
    FakePlayerStatus other;
    other.station = QStringLiteral("Second");
    RecordingMessages told;
    const QString secondSide = QStringLiteral("second-player-side");
    auto second = std::make_unique<MprisService>(other, QDBusConnection::connectToBus(bus.address(), secondSide), told);
    EXPECT_TRUE(second->registerOnBus());
    EXPECT_FALSE(second->ownsName()); // one player of that name on a bus: the first keeps it
    EXPECT_EQ(desktop.interface()->serviceOwner(MprisService::kServiceName).value(), first);
    ASSERT_TRUE(waitUntil([&] { return !told.texts.isEmpty(); }));
    EXPECT_TRUE(told.texts.first().contains(MprisService::kServiceName));

    // The first lets the name go: the second has it without asking again.
    ASSERT_TRUE(program.interface()->unregisterService(MprisService::kServiceName).value());
    ASSERT_TRUE(waitUntil([&] { return second->ownsName(); }));
    EXPECT_TRUE(getText("Metadata").contains(QStringLiteral("Second")));
    EXPECT_EQ(told.texts.size(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
    second.reset();
    QDBusConnection::disconnectFromBus(secondSide);
}

#include "MprisTest.moc"
