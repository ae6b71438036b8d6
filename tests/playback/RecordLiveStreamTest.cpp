// Recording live-streaming stations on the real engine: with titles (ID3
// tags in packed AAC, playlist titles in MPEG-TS with AAC or MP3) each title
// gets a file of its own, holding the station's frames unchanged from a frame
// header on; without titles the recording is one file named after the
// station and the time. The stations come from the engine's live-streaming
// test server, started as a program of its own.
#include "core/PostToUi.h"
#include "core/UiWait.h"
#include "playback/AudioLibrary.h"
#include "playback/Recorder.h"
#include "playback/StreamPlayer.h"
#include "tests/support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

#include "AfterTag.h"
#include "RealEngine.h"
#include "QtPrinting.h"
#include "RadioServer.h"
#include "RecordingDisplay.h"

#ifdef REAL_ENGINE
namespace {

// The live-streaming test server: listens on 127.0.0.1 until its input closes.
class LiveStreamServer {
public:
    LiveStreamServer()
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/platform/audio/tests/fixtures/hls_server.py")});
        if (!process_.waitForStarted(30000))
            return;
        while (!process_.canReadLine() && process_.state() == QProcess::Running)
            process_.waitForReadyRead(1000);
        port_ = QJsonDocument::fromJson(process_.readLine()).object().value(QStringLiteral("port")).toInt();
    }
    ~LiveStreamServer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000))
            process_.kill();
        process_.waitForFinished(30000);
    }
    int port() const { return port_; }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }

    // The audio of the segments it served of a station, joined.
    QByteArray servedAudio(const QString& key) const
    {
        QProcess get;
        get.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"), QStringLiteral("import sys,urllib.request;"
                                                        "sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())"),
                   url(QStringLiteral("/log/") + key)});
        if (!get.waitForFinished(60000))
            return {};
        const QJsonObject log = QJsonDocument::fromJson(get.readAllStandardOutput()).object();
        return QByteArray::fromHex(log.value(QStringLiteral("bytes")).toString().toLatin1());
    }

private:
    QProcess process_;
    int port_ = 0;
};

bool startsWithFrameHeader(const QByteArray& audio, bool aac)
{
    if (audio.size() < 4 || quint8(audio[0]) != 0xFF)
        return false;
    const quint8 second = quint8(audio[1]);
    return aac ? (second & 0xF6) == 0xF0 : (second & 0xE0) == 0xE0 && (second & 0x06) != 0;
}

QStringList recordings(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class RecordLiveStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(loadRealEngine());
        ASSERT_TRUE(engine.BASS_PluginLoad(REAL_PLUGIN, 0)); // AAC
        reopenUiQueue();
        resetUiWaits();
        ASSERT_TRUE(folder.isValid());
        ASSERT_NE(server.port(), 0);
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        freeAudioLibrary();
    }

    // Records the station at path into folder until done holds (or a minute passed).
    void record(const QString& path, const QString& into, const std::function<bool()>& done)
    {
        Recorder recorder;
        recorder.setFolder(into);
        recorder.setStation(QStringLiteral("Live Radio"));
        recorder.setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(19, 30)); });
        RecordingMessages messages;
        RecordingDisplay display;
        StreamPlayer player(recorder, messages);
        player.setDisplay(&display, &display);
        recorder.setRecording(true);
        ASSERT_TRUE(player.start(server.url(path)));
        EXPECT_TRUE(pumpUntil(done, 60000)) << recordings(into).join(u'|').toStdString() << " "
                                             << display.changes.join(u'|').toStdString();
        player.shutdown();
    }

    AudioLibrary& engine = audioLibrary();
    LiveStreamServer server;
    QTemporaryDir folder;
};

TEST_F(RecordLiveStream, EachTitleGetsAFileOfTheStationsOwnFrames)
{
    const struct {
        const char* key;
        const char* options;
        const char* extension;
    } cases[] = {
        {"packed-aac", "codec=aac&id3titles=1", ".aac"},
        {"ts-aac", "codec=aac&container=ts&titles=1", ".aac"},
        {"ts-mp3", "codec=mp3&container=ts&titles=1", ".mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QLatin1String(c.key);
        const QString into = folder.filePath(key);
        // Titles change every second segment: three files mean the second is whole.
        record(QStringLiteral("/hls/%1/index.m3u8?%2").arg(key, QLatin1String(c.options)), into,
               [&] { return recordings(into).size() >= 3; });
        const QStringList files = recordings(into);
        ASSERT_GE(files.size(), 3);
        for (const QString& name : files) {
            EXPECT_TRUE(name.startsWith(QStringLiteral("Tone - Part "))) << name.toStdString();
            EXPECT_TRUE(name.endsWith(QLatin1String(c.extension))) << name.toStdString();
        }
        const QByteArray served = server.servedAudio(key);
        ASSERT_FALSE(served.isEmpty());
        for (const QString& name : files.mid(0, 2)) {
            QFile file(into + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray audio = afterId3Tag(file.readAll());
            EXPECT_TRUE(startsWithFrameHeader(audio, key.endsWith(QLatin1String("aac")))) << name.toStdString();
            EXPECT_GT(audio.size(), 4096) << name.toStdString();
            EXPECT_TRUE(served.contains(audio)) << name.toStdString() << ": the frames as the station sent them";
        }
    }
}

TEST_F(RecordLiveStream, AStationWithoutTitlesRecordsIntoOneFileNamedAfterItAndTheTime)
{
    const QString name = QStringLiteral("Live Radio 2026-12-19 19.30.aac");
    record(QStringLiteral("/hls/untitled/index.m3u8?codec=aac"), folder.path(),
           [&] { return QFile(folder.filePath(name)).size() > 32 * 1024; });
    EXPECT_EQ(recordings(folder.path()), QStringList{name});
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray audio = afterId3Tag(file.readAll());
    EXPECT_TRUE(startsWithFrameHeader(audio, true));
    EXPECT_TRUE(server.servedAudio(QStringLiteral("untitled")).contains(audio));
}

} // namespace
#endif
