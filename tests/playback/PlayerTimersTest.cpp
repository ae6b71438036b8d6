// The sleep timer and the alarm against the real engine and a radio server
// of this process, with a short minute (site.cfg minute_ms). Sleep: the
// volume the engine gets fades out over the last half minute, playback
// stops, and the volume is what it was; "End of this song" stops at the
// next title; the user's Stop and the shutdown end the timer; the menu
// shows the choice in force. Alarm: at its time the favorite plays, the
// volume fading in from silence.
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "core/PostToUi.h"
#include "core/SiteConfig.h"
#include "core/UiWait.h"
#include "playback/AlarmClock.h"
#include "playback/AudioLibrary.h"
#include "playback/Player.h"
#include "playback/SleepMenu.h"
#include "playback/SleepTimer.h"
#include "playback/TrayPlayerView.h"
#include "tests/support/TestServices.h"
#include "RadioServer.h"
#include "RealEngine.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef REAL_ENGINE
namespace {
using namespace std::chrono_literals;

// What reached the engine at each change of the output volume.
struct VolumeStep {
    qint64 atMs; // wall clock, ms since the epoch
    int engine;
    int fade;
    bool active;
};

class PlayerTimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(loadRealEngine());
        reopenUiQueue();
        resetUiWaits();
        tone = mp3Tone();
        ASSERT_GT(tone.size(), 100000);
        ASSERT_TRUE(folder.isValid());
        globals().userFolder = folder.path();
    }
    void TearDown() override
    {
        player.reset();
        freeAudioLibrary();
    }

    // A player at volume, each change of what the engine plays at noted.
    void makePlayer(int volume)
    {
        player = std::make_unique<Player>(host, download, host.downloads, shell, messages, substream, texts);
        player->recorder().setFolder(folder.path());
        player->setVolume(volume);
        QObject::connect(&player->state(), &PlayerState::outputVolumeChanged, [this] {
            steps.push_back({QDateTime::currentMSecsSinceEpoch(), player->streamPlayer().volume(),
                             player->state().fade(), player->state().isActive()});
        });
    }
    // A player playing the server's stream at volume.
    void play(const QString& url, int volume)
    {
        QFile list(folder.path() + "/tmpdata.m3u");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(url.toUtf8() + "\r\n");
        list.close();
        makePlayer(volume);
        player->readplaylist(QString());
        player->startplayer(0);
        ASSERT_TRUE(pumpUntil([&] { return phase() == PlayerState::Phase::Playing && !player->state().title().isEmpty(); },
                              30000));
    }
    PlayerState::Phase phase() const { return player->state().phase(); }

    QByteArray tone;
    QTemporaryDir folder;
    RecordingDownloader download{1};
    RecordingShell shell;
    RecordingMessages messages;
    RecordingPlayerHost host;
    MenuModel substream;
    Texts texts;
    std::unique_ptr<Player> player;
    std::vector<VolumeStep> steps;
};

TEST_F(PlayerTimersTest, TheVolumeFadesOutOverTheLastHalfMinuteThenPlaybackStopsAndTheVolumeIsBack)
{
    siteConfig().minuteMs = 200; // 15 minutes: 3 s, the fade 100 ms
    RadioServer server(tone, 0, 20ms);
    play(server.url(), 8000);
    steps.clear();
    const qint64 chosen = QDateTime::currentMSecsSinceEpoch();
    player->sleepTimer().stopIn(15);
    const PlayerState& state = player->state();
    EXPECT_EQ(state.sleep(), PlayerState::Sleep::AtDeadline);
    EXPECT_EQ(state.sleepMinutes(), 15);
    const qint64 deadline = state.sleepDeadline().toMSecsSinceEpoch();
    EXPECT_GE(deadline, chosen + 3000);
    EXPECT_LE(deadline, QDateTime::currentMSecsSinceEpoch() + 3000);

    ASSERT_TRUE(pumpUntil([&] { return phase() == PlayerState::Phase::Stopped; }, 60000));
    const qint64 stopped = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(stopped, deadline - 5); // a timer may round down to the millisecond

    ASSERT_GE(steps.size(), size_t(VolumeFade::kSteps));
    EXPECT_GE(steps.front().atMs, deadline - SleepTimer::fadeMs() - 5) << "the fade began early";
    // Down, step by step, while it still plays; then silence ends it.
    int quietest = PlayerState::kFullFade;
    size_t downs = 0;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_TRUE(steps[i].active) << i;
        EXPECT_LE(steps[i].fade, quietest) << i;
        EXPECT_EQ(steps[i].engine, (8000 * steps[i].fade + 500) / 1000) << i;
        downs += steps[i].fade < quietest;
        quietest = steps[i].fade;
    }
    EXPECT_EQ(quietest, 0);
    EXPECT_GE(downs, size_t(VolumeFade::kSteps) - 1);
    // Stopped, the volume is back where it was.
    EXPECT_EQ(steps.back().fade, PlayerState::kFullFade);
    EXPECT_EQ(player->streamPlayer().volume(), 8000);
    EXPECT_EQ(state.volume(), 8000);
    EXPECT_EQ(globals().volume, 8000);
    EXPECT_EQ(state.sleep(), PlayerState::Sleep::Off);
    EXPECT_FALSE(state.sleepDeadline().isValid());
}

TEST_F(PlayerTimersTest, EndOfThisSongStopsAtTheNextTitleWithTheVolumeAsItWas)
{
    RadioServer server(tone, 4, 20ms); // a new title every four blocks
    play(server.url(), 6000);
    const QString song = player->state().title();
    QString stoppedDuring;
    QObject::connect(&player->state(), &PlayerState::phaseChanged, [&] {
        if (phase() == PlayerState::Phase::Stopped)
            stoppedDuring = player->state().title();
    });
    player->sleepTimer().stopAtSongEnd();
    EXPECT_EQ(player->state().sleep(), PlayerState::Sleep::AtSongEnd);
    ASSERT_TRUE(pumpUntil([&] { return phase() == PlayerState::Phase::Stopped; }, 60000));
    EXPECT_FALSE(stoppedDuring.isEmpty());
    EXPECT_NE(stoppedDuring, song);
    EXPECT_EQ(player->state().sleep(), PlayerState::Sleep::Off);
    EXPECT_EQ(player->state().fade(), PlayerState::kFullFade);
    EXPECT_EQ(player->streamPlayer().volume(), 6000);
}

// The user's Stop and the shutdown, each in the fade and before it.
TEST_F(PlayerTimersTest, StopAndTheShutdownEndTheTimerAndBringTheVolumeBack)
{
    siteConfig().minuteMs = 800; // a minute: the fade from 400 ms on, 400 ms long
    RadioServer server(tone, 0, 20ms);
    play(server.url(), 7000);
    const struct {
        const char* name;
        bool inFade;
        std::function<void()> end;
    } cases[] = {
        {"stop before the fade", false, [&] { player->stopplayer(); }},
        {"stop in the fade", true, [&] { player->stopplayer(); }},
        {"shutdown in the fade", true, [&] { player->stopEverything(); }},
    };
    for (const auto& c : cases) {
        player->sleepTimer().stopIn(1);
        if (c.inFade) {
            ASSERT_TRUE(pumpUntil([&] { return player->state().fade() < PlayerState::kFullFade; })) << c.name;
        }
        c.end();
        EXPECT_EQ(player->state().sleep(), PlayerState::Sleep::Off) << c.name;
        EXPECT_EQ(player->state().fade(), PlayerState::kFullFade) << c.name;
        EXPECT_EQ(player->streamPlayer().volume(), 7000) << c.name;
        // Past the old deadline nothing more moves.
        steps.clear();
        pumpUntil([] { return false; }, 1000);
        EXPECT_TRUE(steps.empty()) << c.name;
    }
}

TEST_F(PlayerTimersTest, AtTheAlarmsTimeTheFavoritePlaysFadingInFromSilence)
{
    siteConfig().minuteMs = 300; // the wait (one to two minutes) up to 0.6 s, the fade 150 ms
    RadioServer server(tone, 0, 20ms);
    download.recordStarts = false;
    globals().player = 0; // the settings choose the desktop's player: the alarm plays here all the same
    makePlayer(5000);
    steps.clear();
    const QTime soon = QTime::currentTime().addSecs(120);
    player->setAlarm({true, QTime(soon.hour(), soon.minute()), QStringLiteral("Wake FM"), server.url()});
    ASSERT_TRUE(player->alarm().next().isValid());
    const PlayerState& state = player->state();
    ASSERT_TRUE(pumpUntil([&] { return state.phase() == PlayerState::Phase::Playing && state.fade() == PlayerState::kFullFade; },
                          60000));
    EXPECT_EQ(state.station(), QStringLiteral("Wake FM"));
    EXPECT_EQ(state.address(), server.url());
    EXPECT_TRUE(shell.opened.isEmpty());

    // Silent while it connects, then up step by step to the volume set.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().fade, 0);
    EXPECT_EQ(steps.front().engine, 0);
    int loudest = 0;
    size_t ups = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].fade, loudest) << i;
        EXPECT_EQ(steps[i].engine, (5000 * steps[i].fade + 500) / 1000) << i;
        ups += steps[i].fade > loudest;
        loudest = steps[i].fade;
    }
    EXPECT_GE(ups, size_t(VolumeFade::kSteps) - 1);
    EXPECT_EQ(player->streamPlayer().volume(), 5000);
    EXPECT_EQ(state.volume(), 5000);
    EXPECT_EQ(globals().volume, 5000);
    // Tomorrow's is armed.
    EXPECT_GT(player->alarm().next(), QDateTime::currentDateTime().addSecs(23 * 3600));
}

TEST(AlarmClock, ItRingsAtTheNextTimeOfDayNeverForOneThatPassed)
{
    const QDate day(2026, 12, 19);
    const struct {
        QTime at;
        QTime now;
        QDate rings;
    } cases[] = {
        {QTime(7, 30), QTime(7, 0), day},
        {QTime(7, 30), QTime(7, 29, 59), day},
        {QTime(7, 30), QTime(7, 30), day.addDays(1)},
        {QTime(7, 30), QTime(7, 31), day.addDays(1)},
        {QTime(0, 0), QTime(23, 59), day.addDays(1)},
    };
    for (const auto& c : cases) {
        const QDateTime next = AlarmClock::nextAfter(c.at, QDateTime(day, c.now));
        EXPECT_EQ(next, QDateTime(c.rings, c.at)) << c.at.toString().toStdString() << " at " << c.now.toString().toStdString();
    }
    // Off, or on without a favorite: nothing is armed.
    PlayerState state;
    int plays = 0;
    AlarmClock alarm(state, [&](const QString&, const QString&) { ++plays; });
    for (const AlarmSetting& setting : {AlarmSetting{false, QTime(7, 0), "Jazz", "http://127.0.0.1:9/j.pls"},
                                        AlarmSetting{true, QTime(7, 0), "", ""}}) {
        alarm.set(setting);
        EXPECT_FALSE(alarm.next().isValid());
    }
    EXPECT_EQ(plays, 0);
}

TEST(SleepMenu, TheChoiceInForceIsCheckedAndEachItemSetsTheTimer)
{
    PlayerState state;
    int stops = 0;
    SleepTimer timer(state, [&] { ++stops; });
    MenuModel items;
    SleepMenu menu(items, state, timer);
    ASSERT_EQ(items.count(), 6);
    EXPECT_EQ(items.caption(1), QStringLiteral("15 minutes"));
    EXPECT_EQ(items.caption(5), QStringLiteral("End of this song"));
    const struct {
        int item;
        PlayerState::Sleep sleep;
        int minutes;
    } cases[] = {{2, PlayerState::Sleep::AtDeadline, 30}, {5, PlayerState::Sleep::AtSongEnd, 0},
                 {4, PlayerState::Sleep::AtDeadline, 90}, {0, PlayerState::Sleep::Off, 0},
                 {1, PlayerState::Sleep::AtDeadline, 15}, {3, PlayerState::Sleep::AtDeadline, 60}};
    for (const auto& c : cases) {
        items.click(c.item);
        EXPECT_EQ(state.sleep(), c.sleep) << c.item;
        EXPECT_EQ(state.sleepMinutes(), c.minutes) << c.item;
        EXPECT_EQ(state.sleepDeadline().isValid(), c.minutes > 0) << c.item;
        for (int i = 0; i < items.count(); ++i)
            EXPECT_EQ(items.isChecked(i), i == c.item) << c.item << " " << i;
    }
    Texts german;
    german.set(TextId::SleepMinutes, QStringLiteral("%n Minuten"));
    menu.applyTexts(german);
    EXPECT_EQ(items.caption(4), QStringLiteral("90 Minuten"));
    EXPECT_EQ(stops, 0);
}

TEST(TrayPlayerView, TheTooltipTellsTheSleepTimersMinutesLeftRoundedUp)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1800000000000LL, Qt::UTC);
    const qint64 minute = 60000;
    PlayerState state;
    state.setStation(QStringLiteral("Lark FM"));
    state.setPhase(PlayerState::Phase::Playing);
    const struct {
        PlayerState::Sleep sleep;
        qint64 leftMs;
        QString line;
    } cases[] = {
        {PlayerState::Sleep::Off, 0, QString()},
        {PlayerState::Sleep::AtDeadline, 30 * minute, QStringLiteral("Sleep in 30 min")},
        {PlayerState::Sleep::AtDeadline, 29 * minute + 1, QStringLiteral("Sleep in 30 min")},
        {PlayerState::Sleep::AtDeadline, 1, QStringLiteral("Sleep in 1 min")},
        {PlayerState::Sleep::AtDeadline, -5000, QStringLiteral("Sleep in 0 min")},
        {PlayerState::Sleep::AtSongEnd, 0, QStringLiteral("Sleep at the end of this song")},
    };
    for (const auto& c : cases) {
        if (c.sleep == PlayerState::Sleep::AtDeadline)
            state.setSleepDeadline(30, now.addMSecs(c.leftMs));
        else if (c.sleep == PlayerState::Sleep::AtSongEnd)
            state.setSleepAtSongEnd();
        else
            state.setSleepOff();
        const QString expected = c.line.isEmpty() ? QStringLiteral("Lark FM") : QStringLiteral("Lark FM\n") + c.line;
        EXPECT_EQ(TrayPlayerView::detailFor(state, Texts(), now, minute), expected) << c.leftMs;
    }
    Texts german;
    german.set(TextId::SleepLeft, QStringLiteral("Schlummern in %n Min."));
    state.setSleepDeadline(15, now.addMSecs(90000));
    EXPECT_EQ(TrayPlayerView::sleepLine(state, german, now, minute), QStringLiteral("Schlummern in 2 Min."));
    state.setPhase(PlayerState::Phase::Stopped);
    EXPECT_EQ(TrayPlayerView::detailFor(state, Texts(), now, minute), QString()); // no tooltip lines when stopped
}

} // namespace
#endif
