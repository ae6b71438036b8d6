// The player thread and the engine's callbacks against the real engine and a
// radio server on a thread of this process: every change reaches the window
// on the user-interface thread in the order it was made, the titles split the
// recording, a second start is refused while one runs, a dead stream shows
// its box, and the shutdown ends it all while buffering and while titles
// change. Runs under ThreadSanitizer too: nothing here starts a process.
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "core/PostToUi.h"
#include "core/UiWait.h"
#include "platform/MessageBox.h"
#include "playback/AudioLibrary.h"
#include "playback/Player.h"
#include "playback/PlayerMediaStatus.h"
#include "playback/PlayerMenuView.h"
#include "playback/PlayerWindow.h"
#include "playback/TrayPlayerView.h"
#include "platform/TrayIcon.h"
#include "playback/FileIo.h"
#include "playback/Recorder.h"
#include "playback/StreamPlayer.h"
#include "resources/Resources.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NoServices.h"
#include "tests/support/TestServices.h"
#include "AfterTag.h"
#include "RealEngine.h"
#include "QtPrinting.h"
#include "RadioServer.h"
#include "RecordingDisplay.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>
#include <iostream>

#ifdef REAL_ENGINE
namespace {
using namespace std::chrono_literals;

class PlayerThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(loadRealEngine());
        tone = mp3Tone();
        ASSERT_GT(tone.size(), 100000);
        ASSERT_TRUE(folder.isValid());
        recorder.setFolder(folder.path());
        reopenUiQueue();
        resetUiWaits();
    }
    void TearDown() override { freeAudioLibrary(); }
    bool contains(const QString& change) const { return display.changes.contains(change); }

    QByteArray tone;
    QTemporaryDir folder;
    Recorder recorder;
    RecordingDisplay display;
    RecordingMessages messages; // the boxes
};

TEST_F(PlayerThread, ChangesArriveOnTheUiThreadInOrderAndTitlesSplitTheRecording)
{
    RadioServer server(tone, 8, 20ms);
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    player.setPlayStartText(QStringLiteral("Opening"));
    recorder.setRecording(true);

    ASSERT_TRUE(player.start(server.url()));
    EXPECT_FALSE(player.start(server.url())) << "a second start while one runs is refused";
    ASSERT_TRUE(pumpUntil([&] { return !player.isStarting(); }));
    EXPECT_EQ(player.lastOutcome(), QStringLiteral("played"));
    ASSERT_TRUE(pumpUntil([&] { return contains(QStringLiteral("song:Title 2")); }));
    player.shutdown();

    EXPECT_FALSE(display.offThread);
    const QStringList& c = display.changes;

    ASSERT_GE(c.size(), 5);
    EXPECT_EQ(c[0], QStringLiteral("song:Opening"));
    EXPECT_EQ(c[1], QStringLiteral("status:"));
    const auto at = [&](const QString& change) { return c.indexOf(change); };
    // Header values are shown as sent, the blank after the colon too.
    EXPECT_GT(at("state: Test Tone"), 1);
    EXPECT_GT(at("status:bitrate:  128"), at("state: Test Tone"));
    EXPECT_GT(at("song:Title 0"), at("status:bitrate:  128"));
    EXPECT_GT(at("format:mp3"), at("song:Title 0"));
    EXPECT_LT(at("song:Title 1"), at("song:Title 2"));

    // One file per title; the middle one whole, from a frame header on.
    const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 2);
    EXPECT_EQ(files[0], QStringLiteral("Title 0.mp3"));
    EXPECT_EQ(files[1], QStringLiteral("Title 1.mp3"));
    QFile middle(folder.path() + "/Title 1.mp3");
    ASSERT_TRUE(middle.open(QIODevice::ReadOnly));
    const QByteArray recorded = afterId3Tag(middle.readAll());
    ASSERT_GT(recorded.size(), 2 * RadioServer::kMetaInt);
    EXPECT_EQ(quint8(recorded[0]), 0xFF);
    EXPECT_EQ(quint8(recorded[1]) & 0xE0, 0xE0);
    // The bytes between the title changes: eight metadata intervals from the
    // first header after the one change to the first after the next.
    EXPECT_LT(recorded.size(), 8 * RadioServer::kMetaInt + 1500);
    EXPECT_GT(recorded.size(), 8 * RadioServer::kMetaInt - 1500);
    EXPECT_GE(tone.indexOf(recorded.left(2000)), 0) << "the file holds the stream's own bytes";
}

// A pipe planted in the recordings folder: should anything open it for
// writing and wait for a reader, this gives it one after a while (and drains
// it), so that a test of that fault ends instead of hanging.
class PlantedPipe {
public:
    explicit PlantedPipe(const QString& path) : path_(QFile::encodeName(path))
    {
        made_ = mkfifo(path_.constData(), 0644) == 0;
        rescue_ = std::thread([this] {
            for (int i = 0; i < 300 && !done_; ++i)
                std::this_thread::sleep_for(100ms);
            if (done_)
                return;
            rescued_ = true;
            const int reader = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
            char sink[4096];
            while (!done_)
                if (::read(reader, sink, sizeof sink) <= 0)
                    std::this_thread::sleep_for(10ms);
            ::close(reader);
        });
    }
    ~PlantedPipe()
    {
        done_ = true;
        rescue_.join();
    }
    bool made() const { return made_; }
    bool rescued() const { return rescued_; }
    // Stops draining (before the test's last checks).
    void finish() { done_ = true; }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
    std::thread rescue_;
};

TEST_F(PlayerThread, APipeUnderTheSongsNameNeitherStopsTheAudioNorTheShutdown)
{
    RadioServer server(tone, 8, 20ms);
    PlantedPipe pipe(folder.path() + "/Title 0.mp3");
    ASSERT_TRUE(pipe.made());
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    recorder.setRecording(true);
    ASSERT_TRUE(player.start(server.url()));
    EXPECT_TRUE(pumpUntil([&] { return contains(QStringLiteral("song:Title 1")); }, 20000))
        << display.changes.join(u'|').toStdString();
    player.shutdown();
    EXPECT_FALSE(pipe.rescued()) << "the download waited in the pipe's open";
    pipe.finish();
    EXPECT_TRUE(recorder.recording());
    QFile numbered(folder.path() + "/Title 0 (2).mp3");
    ASSERT_TRUE(numbered.open(QIODevice::ReadOnly));
    const QByteArray recorded = afterId3Tag(numbered.readAll());
    ASSERT_GT(recorded.size(), RadioServer::kMetaInt);
    EXPECT_EQ(quint8(recorded[0]), 0xFF);
}

TEST_F(PlayerThread, StopWhileBufferingCancelsTheStartAtOnceAndANewOnePlays)
{
    RadioServer trickling(tone, 0, 5ms);
    trickling.holdAfter(2); // half a buffer, then nothing for now
    RadioServer steady(tone, 0, 20ms);
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    ASSERT_TRUE(player.start(trickling.url()));
    ASSERT_TRUE(pumpUntil([&] { return !display.changes.filter(QStringLiteral("state:buffering")).isEmpty(); }))
        << display.changes.join(u'|').toStdString();
    player.stop();
    EXPECT_EQ(player.state(), PlayState::Stopped);
    EXPECT_FALSE(player.isStarting());
    const qsizetype shownAtStop = display.changes.size();

    // The server goes on: the buffer would fill now.
    trickling.release();
    ASSERT_TRUE(pumpUntil([&] { return !player.lastOutcome().isEmpty(); }));
    EXPECT_EQ(player.lastOutcome(), QStringLiteral("cancelled"));
    EXPECT_EQ(player.stream(), 0u) << "its stream is freed";
    QCoreApplication::processEvents();
    EXPECT_EQ(display.changes.size(), shownAtStop) << display.changes.mid(shownAtStop).join(u'|').toStdString();
    EXPECT_EQ(player.state(), PlayState::Stopped);

    // A new station right away.
    ASSERT_TRUE(player.start(trickling.url()));
    EXPECT_EQ(player.state(), PlayState::Starting);
    player.cancelStart();
    EXPECT_EQ(player.state(), PlayState::Stopped);
    ASSERT_TRUE(player.start(steady.url()));
    ASSERT_TRUE(pumpUntil([&] { return player.state() == PlayState::Playing; })) << player.lastOutcome().toStdString();
    EXPECT_EQ(player.lastOutcome(), QStringLiteral("played"));
    player.shutdown();
}

TEST_F(PlayerThread, AReopenedStreamThatBringsNothingNewIsTold)
{
    setenv("TUNELARK_RECONNECT", "1", 1); // read when the engine is set up
    freeAudioLibrary();
    AudioLibrary& engine = audioLibrary();
    ASSERT_TRUE(engine.load(QString::fromLocal8Bit(REAL_ENGINE)));
    ASSERT_TRUE(engine.BASS_Init(-1, 44100, 0, nullptr, nullptr));
    RadioServer restarting(tone, 0, 5ms);
    restarting.closeAfter(6); // every connection sends the same first seconds again, then ends
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    ASSERT_TRUE(player.start(restarting.url()));
    EXPECT_TRUE(pumpUntil([&] { return contains(QStringLiteral("status:no new audio")); }, 30000))
        << display.changes.join(u'|').toStdString();
    player.shutdown();
}

TEST_F(PlayerThread, ThePlayButtonAndTheMediaControlsSeeAFailedStartAndAClosedStream)
{
    RadioServer closing(tone, 0, 5ms);
    closing.closeAfter(6); // a few seconds of sound, then the server ends the stream
    const struct {
        QString url;
        const char* outcome;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:9/none"), "failed"},
        {closing.url(), "played"},
    };
    globals().userFolder = folder.path();
    RecordingDownloader download(1);
    RecordingShell shell;
    MenuModel substream;
    Texts texts;
    const QImage idle = imageListPicture(5).toImage();
    for (const auto& c : cases) {
        QFile list(folder.path() + "/tmpdata.m3u");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(c.url.toUtf8() + "\r\n");
        list.close();
        RecordingPlayerHost host;
        Player player(host, download, host.downloads, shell, messages, substream, texts);
        QAction play, stop, record;
        PlayerMenuView menu(player.state(), &play, &stop, &record);
        player.readplaylist(QString());
        NoStationSteps noSteps;
        PlayerMediaStatus status(player, noSteps);
        // What the media controls are told (no bus here: its thread is not for ThreadSanitizer).
        std::vector<bool> told;
        QObject::connect(&status, &PlayerStatus::changed, [&] { told.push_back(status.isPlaying()); });

        player.startplayer(0);
        EXPECT_TRUE(status.isPlaying());
        EXPECT_TRUE(play.isChecked());
        EXPECT_NE(player.window()->Image1->pixmap().toImage(), idle);
        EXPECT_TRUE(pumpUntil([&] { return player.streamPlayer().lastOutcome() == QLatin1String(c.outcome); }, 20000))
            << player.streamPlayer().lastOutcome().toStdString();
        EXPECT_TRUE(pumpUntil([&] { return !status.isPlaying(); }, 20000)) << c.outcome;
        ASSERT_FALSE(told.empty());
        EXPECT_FALSE(told.back()) << "the change is told";
        EXPECT_EQ(player.window()->Image1->pixmap().toImage(), idle) << c.outcome;
        EXPECT_FALSE(play.isChecked()) << c.outcome;
    }
}

// The temporary playlist of the user folder, listing url.
void writePlaylist(const QString& userFolder, const QString& url)
{
    QFile list(userFolder + "/tmpdata.m3u");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(url.toUtf8() + "\r\n");
}

// The internal player with stand-ins for what it reaches outside, its
// recordings in folder.
struct PlayerWithStandIns {
    PlayerWithStandIns(Messages& messages, const QString& folder)
        : player(host, download, host.downloads, shell, messages, substream, texts)
    {
        player.recorder().setFolder(folder);
    }
    RecordingDownloader download{1};
    RecordingShell shell;
    MenuModel substream;
    Texts texts;
    RecordingPlayerHost host;
    Player player;
};

// A whole session on one player: every view shows the same state at each step.
class PlayerViews {
public:
    explicit PlayerViews(Player& player)
        : player_(player), menu_(player.state(), &play, &stop, &record), status_(player, noSteps_), trayView_(player, tray)
    {
        tray.apply(-1, QIcon(), QStringLiteral("Tunelark")); // the caption, as the main form gives it
    }
    // The player window, the Player menu items and what the media controls read, against the state.
    void expectAgree(const char* step) const
    {
        const PlayerState& state = player_.state();
        const PlayerWindow& window = *player_.window();
        const bool active = state.isActive();
        EXPECT_EQ(play.isChecked(), active) << step;
        EXPECT_EQ(status_.isPlaying(), active) << step;
        EXPECT_EQ(window.Image1->pixmap().toImage() == imageListPicture(5).toImage(), !active) << step;
        EXPECT_EQ(window.lblSong->text(), state.songLine()) << step;
        EXPECT_EQ(status_.title(), active ? state.title() : QString()) << step;
        EXPECT_EQ(window.lbstation->text(), state.station()) << step;
        EXPECT_EQ(status_.stationName(), state.station()) << step;
        EXPECT_EQ(record.isChecked(), state.isRecording()) << step;
        EXPECT_EQ(window.Image3->pixmap().toImage() == imageListPicture(8).toImage(), state.isRecording()) << step;
        EXPECT_EQ(player_.isRecording(), state.isRecording()) << step;
        EXPECT_EQ(status_.volume(), state.volume()) << step;
        QStringList shown{QStringLiteral("Tunelark")};
        if (active)
            shown << state.station() << state.songLine();
        shown.removeAll(QString());
        EXPECT_EQ(tray.shownTooltip(), shown.join(u'\n')) << step;
    }
    QAction play, stop, record;
    TrayIcon tray; // never added: its tooltip, wheel and middle button

private:
    Player& player_;
    PlayerMenuView menu_;
    NoStationSteps noSteps_;
    PlayerMediaStatus status_;
    TrayPlayerView trayView_;
};

TEST_F(PlayerThread, AWholeSessionShowsOneStateInTheWindowTheMenuAndTheMediaControls)
{
    RadioServer server(tone, 4, 20ms);
    server.holdAfter(2); // buffering until released
    globals().userFolder = folder.path();
    writePlaylist(folder.path(), server.url());
    PlayerWithStandIns standIns(messages, folder.path());
    Player& player = standIns.player;
    PlayerViews views(player);
    using Phase = PlayerState::Phase;
    const auto phase = [&] { return player.state().phase(); };
    views.expectAgree("idle");

    player.readplaylist(QString());
    player.setStation(QStringLiteral("Test Station"));
    emit views.tray.middleClicked(); // plays
    EXPECT_EQ(phase(), Phase::Connecting);
    views.expectAgree("connecting");
    ASSERT_TRUE(pumpUntil([&] { return phase() == Phase::Buffering; }, 20000));
    views.expectAgree("buffering");
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return phase() == Phase::Playing && !player.state().title().isEmpty(); }, 20000));
    views.expectAgree("playing");
    EXPECT_EQ(views.tray.shownTooltip(), QStringLiteral("Tunelark\nTest Station\n") + player.state().title());
    EXPECT_EQ(player.state().address(), server.url());
    EXPECT_EQ(player.state().format(), QStringLiteral("mp3"));

    player.setrecord(true);
    views.expectAgree("recording");
    const QString first = player.state().title();
    ASSERT_TRUE(pumpUntil([&] { return player.state().title() != first; }, 20000));
    views.expectAgree("next title");
    EXPECT_EQ(views.tray.shownTooltip(), QStringLiteral("Tunelark\nTest Station\n") + player.state().title());
    player.setrecord(false);
    views.expectAgree("recording off");

    // The wheel over the icon: 5 % a notch, never past full or below silence.
    player.setVolume(9000);
    for (const auto& [delta, volume] : {std::pair{-120, 8500}, {-240, 7500}, {720, 10000}, {-120, 9500}}) {
        views.tray.turnWheel(delta);
        EXPECT_EQ(player.state().volume(), volume) << delta;
    }
    views.expectAgree("volume by the wheel");

    emit views.tray.middleClicked(); // stops
    EXPECT_EQ(phase(), Phase::Stopped);
    views.expectAgree("stopped");

    writePlaylist(folder.path(), QStringLiteral("http://127.0.0.1:9/none"));
    player.readplaylist(QString());
    player.setStation(QStringLiteral("Dead Station"));
    player.startplayer(0);
    views.expectAgree("connecting to a dead station");
    ASSERT_TRUE(pumpUntil([&] { return phase() == Phase::Failed; }, 20000));
    views.expectAgree("failed");
    EXPECT_EQ(player.window()->lblSong->text(), QStringLiteral("not playing"));
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(QDir(folder.path()).entryList({QStringLiteral("Title *")}, QDir::Files).isEmpty());
}

TEST_F(PlayerThread, TheRecordButtonsTipNamesTheFileBeingWritten)
{
    const QDateTime began(QDate(2026, 12, 19), QTime(17, 30));
    const struct {
        bool titles;
        QString file; // a pattern of the file's name
    } cases[] = {
        // Record pressed while the first title buffers: that file holds it
        // from what was kept, a part.
        {true, QStringLiteral("Title \\d+( \\(part\\))?\\.mp3")},
        {false, QStringLiteral("Test Station 2026-12-19 17\\.30( \\(part\\))?\\.mp3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles ? "titles" : "no titles");
        QTemporaryDir into;
        ASSERT_TRUE(into.isValid());
        globals().userFolder = into.path();
        RadioServer server(tone, 4, 20ms);
        if (!c.titles)
            server.sendNoTitles();
        server.holdAfter(2); // buffering until released
        writePlaylist(into.path(), server.url());
        PlayerWithStandIns standIns(messages, into.path());
        Player& player = standIns.player;
        player.recorder().setClock([&] { return began; });
        player.readplaylist(QString());
        player.setStation(QStringLiteral("Test Station"));
        const QLabel& button = *player.window()->Image3;
        const PlayerState& state = player.state();
        EXPECT_EQ(button.toolTip(), QStringLiteral("Record"));

        player.startplayer(0);
        ASSERT_TRUE(pumpUntil([&] { return state.phase() == PlayerState::Phase::Buffering; }, 20000));
        player.setrecord(true);
        EXPECT_EQ(button.toolTip(), QStringLiteral("Recording starts with the next title"));

        server.release();
        const QRegularExpression name(QRegularExpression::anchoredPattern(QRegularExpression::escape(into.path() + "/") + c.file));
        ASSERT_TRUE(pumpUntil([&] { return !state.recordingFile().isEmpty(); }, 20000));
        const QString first = state.recordingFile();
        EXPECT_TRUE(name.match(first).hasMatch()) << first.toStdString();
        EXPECT_TRUE(QFile::exists(first));
        EXPECT_EQ(button.toolTip(), QStringLiteral("Recording to ") + first);
        if (c.titles) {
            // The next title's file.
            ASSERT_TRUE(pumpUntil([&] { return name.match(state.recordingFile()).hasMatch() && state.recordingFile() != first; }, 20000))
                << state.recordingFile().toStdString();
            EXPECT_EQ(button.toolTip(), QStringLiteral("Recording to ") + state.recordingFile());
        }

        player.setrecord(false);
        EXPECT_EQ(button.toolTip(), QStringLiteral("Record"));
        EXPECT_TRUE(pumpUntil([&] { return state.recordingFile().isEmpty(); }, 20000)) << "the next block closes the file";
        EXPECT_EQ(button.toolTip(), QStringLiteral("Record"));
        player.stopplayer();
    }
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(PlayerThread, ATitleThatComesAgainGetsAFileOfItsOwnAndTheFirstStaysAsItWas)
{
    // Four seconds a title: the first is still on when the buffer is full
    // and the recording begins.
    RadioServer server(tone, 8, 20ms);
    server.sendTitles({"Song A", "Song B", "Song A", "After"});
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    recorder.setRecording(true);
    ASSERT_TRUE(player.start(server.url()));
    const auto writing = [&](const QString& name) {
        return pumpUntil([&] { return recorder.openFileName() == folder.filePath(name); }, 60000);
    };
    ASSERT_TRUE(writing(QStringLiteral("Song B.mp3"))) << display.changes.join(u'|').toStdString();
    const QByteArray first = contents(folder.filePath(QStringLiteral("Song A.mp3")));
    ASSERT_TRUE(writing(QStringLiteral("After.mp3"))) << display.changes.join(u'|').toStdString();
    player.shutdown();

    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"After.mp3", "Song A (2).mp3", "Song A.mp3", "Song B.mp3"}));
    EXPECT_GT(afterId3Tag(first).size(), RadioServer::kMetaInt);
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("Song A.mp3"))), first);
    const QByteArray again = afterId3Tag(contents(folder.filePath(QStringLiteral("Song A (2).mp3"))));
    ASSERT_GT(again.size(), RadioServer::kMetaInt);
    EXPECT_EQ(quint8(again[0]), 0xFF);
}

TEST_F(PlayerThread, RecordOffAndOnWithinOneTitleLeavesEveryEarlierFileAsItWas)
{
    RadioServer server(tone, 0, 20ms); // one title for good
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    ASSERT_TRUE(player.start(server.url()));
    const QStringList names{"Title 0.mp3", "Title 0 (2).mp3", "Title 0 (3).mp3"};
    std::map<QString, QByteArray> closed;
    for (const QString& name : names) {
        recorder.setRecording(true);
        const QString path = folder.filePath(name);
        // The audio after the file's tag, as the checks below measure it.
        const auto holdsFourBlocks = [&] { return afterId3Tag(contents(path)).size() > 4 * RadioServer::kMetaInt; };
        ASSERT_TRUE(pumpUntil([&] { return recorder.openFileName() == path && holdsFourBlocks(); }, 60000))
            << name.toStdString() << ": " << recorder.openFileName().toStdString();
        recorder.setRecording(false);
        ASSERT_TRUE(pumpUntil([&] { return recorder.openFileName().isEmpty(); }, 60000)) << "the next block closes it";
        closed[name] = contents(path);
    }
    player.shutdown();

    QStringList listed = QDir(folder.path()).entryList(QDir::Files);
    listed.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(listed, expected);
    const QByteArray served = server.audioOfBlocks(2000);
    for (const QString& name : names) {
        const QByteArray now = contents(folder.filePath(name));
        EXPECT_EQ(now, closed[name]) << name.toStdString() << ": switching on again left it as it was";
        const QByteArray audio = afterId3Tag(now);
        ASSERT_GT(audio.size(), 4 * RadioServer::kMetaInt) << name.toStdString();
        EXPECT_EQ(quint8(audio[0]), 0xFF) << name.toStdString();
        EXPECT_GE(served.indexOf(audio), 0) << name.toStdString() << ": one piece of the stream, nothing cut out";
    }
}

TEST_F(PlayerThread, TitlesThatAreNoFileNamesStillRecordInsideTheFolder)
{
    const QByteArray longTitle = QString(150, u'\u00E9').toUtf8(); // 300 bytes
    const struct {
        QByteArray title;
        QString file;
    } cases[] = {
        {longTitle, QString(122, u'\u00E9') + ".mp3"}, // cut to whole characters
        {"../../x", "x.mp3"},
        {"/", "Radio 2026-12-19 17.30.mp3"},
        {"", "Radio 2026-12-19 17.30 (2).mp3"},
        {"After", "After.mp3"},
    };
    QList<QByteArray> titles;
    QStringList expected;
    for (const auto& c : cases) {
        titles << c.title;
        expected << c.file;
    }
    expected.sort();
    const QString into = folder.filePath(QStringLiteral("rec"));
    recorder.setFolder(into);
    recorder.setStation(QStringLiteral("Radio"));
    recorder.setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(17, 30)); });
    RadioServer server(tone, 8, 20ms);
    server.sendTitles(titles);
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    recorder.setRecording(true);
    ASSERT_TRUE(player.start(server.url()));
    EXPECT_TRUE(pumpUntil([&] { return recorder.openFileName() == into + "/After.mp3"; }, 90000))
        << display.changes.join(u'|').toStdString();
    player.shutdown();

    EXPECT_EQ(QDir(into).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"rec"});
    for (const QString& name : expected)
        EXPECT_GT(afterId3Tag(contents(into + u'/' + name)).size(), 0) << name.toStdString();
}

TEST_F(PlayerThread, DeadStreamShowsNotPlayingAndItsBox)
{
    const int port = [] {
        RadioServer closed(QByteArray(20000, 'x'), 0, 1ms);
        return QUrl(closed.url()).port();
    }();
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    ASSERT_TRUE(player.start(QStringLiteral("http://127.0.0.1:%1/gone").arg(port)));
    ASSERT_TRUE(pumpUntil([&] { return !player.isStarting(); }));
    EXPECT_EQ(player.lastOutcome(), QStringLiteral("failed"));
    EXPECT_TRUE(contains(QStringLiteral("song:not playing")));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Can't play the stream\r\n\r\nError Code : "))) << messages.texts[0].toStdString();
}

TEST_F(PlayerThread, TheShutdownReleasesAThreadWaitingForItsBox)
{
    StreamPlayer player(recorder, messages);
    player.setDisplay(&display, &display);
    ASSERT_TRUE(player.start(QStringLiteral("http://127.0.0.1:9/none")));
    // The user-interface thread never looks: the box is never answered.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(player.isStarting());
    closeUiQueue();
    releaseUiWaits();
    player.shutdown();
    EXPECT_FALSE(player.isStarting());
    EXPECT_EQ(player.lastOutcome(), QStringLiteral("failed"));
}

TEST_F(PlayerThread, RecordingsShorterThanTheMinimumGoWhenTheirTitleEnds)
{
    // At 128 kbit/s a metadata block of audio lasts half a second: a title
    // every block makes short files, one every eight blocks four-second ones.
    const struct {
        int titleEvery;
        int minimumSeconds;
        bool shortKept;
    } cases[] = {{1, 2, false}, {1, 0, true}, {8, 2, true}};
    for (const auto& c : cases) {
        QTemporaryDir into;
        ASSERT_TRUE(into.isValid());
        Recorder files;
        files.setFolder(into.path());
        files.setMinimumSeconds(c.minimumSeconds);
        files.setRecording(true);
        RadioServer server(tone, c.titleEvery, 2ms);
        RecordingDisplay shown;
        StreamPlayer player(files, messages);
        player.setDisplay(&shown, &shown);
        ASSERT_TRUE(player.start(server.url()));
        // The engine downloads ahead of what it plays, and titles change as
        // they play: the first files take the buffered burst, later ones
        // hold about what a title lasts.
        const auto titles = [&] { return shown.changes.filter(QStringLiteral("song:Title ")); };
        const int wanted = c.titleEvery == 1 ? 6 : 3;
        ASSERT_TRUE(pumpUntil([&] { return titles().size() >= wanted; }, 60000)) << shown.changes.join(u'|').toStdString();
        player.shutdown();
        QCoreApplication::processEvents();
        const QString steady = titles().at(wanted - 2).mid(5) + QStringLiteral(".mp3");
        const QStringList kept = QDir(into.path()).entryList(QDir::Files);
        EXPECT_EQ(kept.contains(steady), c.shortKept)
            << c.titleEvery << " " << c.minimumSeconds << ": " << kept.join(u'|').toStdString();
    }
}

TEST_F(PlayerThread, QuitWhileBufferingAndWhileTitlesChange)
{
    // A slow server keeps the first player buffering; a fast one with a new
    // title in every metadata block keeps the recorder switching files.
    RadioServer slow(tone, 0, 400ms);
    RadioServer busy(tone, 1, 2ms);
    recorder.setRecording(true);
    for (const QString& url : {slow.url(), busy.url()}) {
        StreamPlayer player(recorder, messages);
        player.setDisplay(&display, &display);
        ASSERT_TRUE(player.start(url));
        if (url == busy.url()) {
            ASSERT_TRUE(pumpUntil([&] { return display.changes.filter(QStringLiteral("song:Title")).size() > 3; }))
                << display.changes.join(u'|').toStdString();
            // A file is open now, so the check after the shutdown means something.
            ASSERT_TRUE(pumpUntil([&] { return recorder.openFileName().startsWith(folder.path() + "/Title "); }))
                << recorder.openFileName().toStdString();
        } else
            ASSERT_TRUE(pumpUntil([&] { return display.changes.filter(QStringLiteral("state:buffering")).size() > 2; }));
        const auto begun = std::chrono::steady_clock::now();
        player.shutdown();
        EXPECT_LT(std::chrono::steady_clock::now() - begun, 5s);
        EXPECT_FALSE(player.isStarting());
        EXPECT_EQ(player.stream(), 0u);
        EXPECT_TRUE(recorder.openFileName().isEmpty()) << "the recording is closed";
    }
    QCoreApplication::processEvents(); // what was still queued finds its window
}

} // namespace
#endif
