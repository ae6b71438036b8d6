// Record pressed during a song on a real stream: the recording holds the
// song from the title change on to the next one, cut at the frames where
// the titles came, and its audio, decoded, is the stream's from that point. The radio server runs in this process; ffmpeg makes the
// stream's audio (noise, so that any shift shows) and decodes both sides.
#include "core/PostToUi.h"
#include "core/UiWait.h"
#include "playback/AudioLibrary.h"
#include "playback/FrameSync.h"
#include "playback/Recorder.h"
#include "playback/StreamPlayer.h"
#include "tests/support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "AfterTag.h"
#include "RealEngine.h"
#include "RadioServer.h"
#include "RecordingDisplay.h"

#ifdef REAL_ENGINE
namespace {
using namespace std::chrono_literals;

constexpr int kSamplesPerFrame = 1152;

QByteArray runFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-nostdin", "-loglevel", "error"} + arguments);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

// Seventy seconds of noise as MP3 at 128 kbit/s, without a tag of its own.
QByteArray noiseMp3()
{
    return runFfmpeg({"-f", "lavfi", "-i", "anoisesrc=d=70:c=pink:a=0.3:seed=7", "-c:a", "libmp3lame", "-b:a", "128k",
                      "-id3v2_version", "0", "-write_xing", "0", "-f", "mp3", "pipe:1"});
}

// The file decoded: 16-bit mono samples at 44.1 kHz.
std::vector<qint16> decoded(const QString& path)
{
    const QByteArray pcm = runFfmpeg({"-i", path, "-f", "s16le", "-ac", "1", "-ar", "44100", "pipe:1"});
    std::vector<qint16> samples(size_t(pcm.size() / 2));
    std::memcpy(samples.data(), pcm.constData(), samples.size() * 2);
    return samples;
}

// The shift of b against a (in samples, within ±range) whose window of a
// matches best, and how far off it still is (squared error over energy).
std::pair<int, double> bestShift(const std::vector<qint16>& a, const std::vector<qint16>& b, size_t from, size_t length,
                                 int range)
{
    std::pair<int, double> best{0, 1e9};
    for (int shift = -range; shift <= range; ++shift) {
        double error = 0, energy = 0;
        for (size_t i = from; i < from + length; ++i) {
            const double x = a[i];
            const double y = b[size_t(qint64(i) + shift)];
            error += (x - y) * (x - y);
            energy += x * x;
        }
        const double relative = energy > 0 ? error / energy : 1e9;
        if (relative < best.second)
            best = {shift, relative};
    }
    return best;
}

// Where audio begins at or after a byte of the stream: its first frame header.
qsizetype firstFrameAt(const QByteArray& stream, qsizetype at)
{
    FrameSync sync;
    const std::optional<QByteArray> audio = sync.feed(stream.constData() + at, stream.size() - at);
    return audio ? stream.size() - audio->size() : -1;
}

TEST(RecordFromTheStart, RecordPressedTwentySecondsIntoASongWritesItFromTheTitleChange)
{
    setenv("TUNELARK_NETBUFFER", "60000", 1); // the download may run far ahead of the sound
    ASSERT_NO_FATAL_FAILURE(loadRealEngine());
    AudioLibrary& engine = audioLibrary();
    reopenUiQueue();
    resetUiWaits();
    const QByteArray noise = noiseMp3();
    ASSERT_GT(noise.size(), 110 * RadioServer::kMetaInt);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // "Title 1" follows block 50: its audio begins 51 blocks into the stream,
    // "Title 2"'s 101 blocks in. At 128 kbit/s a block is about half a second.
    constexpr int kTitleEvery = 50;
    const qsizetype change = (kTitleEvery + 1) * RadioServer::kMetaInt;
    const qsizetype nextChange = (2 * kTitleEvery + 1) * RadioServer::kMetaInt;
    RadioServer server(noise, kTitleEvery, 2ms);
    server.holdAfter(40);
    Recorder recorder;
    recorder.setFolder(folder.path());
    recorder.setPrerecordSeconds(300);
    RecordingMessages messages;
    RecordingDisplay display;
    {
        StreamPlayer player(recorder, messages);
        player.setDisplay(&display, &display);
        ASSERT_TRUE(player.start(server.url()));
        // Buffering: the titles reach the recorder from here on.
        ASSERT_TRUE(pumpUntil([&] { return !display.changes.filter(QStringLiteral("state:buffering")).isEmpty(); }, 60000))
            << display.changes.join(u'|').toStdString();
        const qsizetype twentySecondsIn = change + 40 * RadioServer::kMetaInt;
        server.sendUpTo(int(twentySecondsIn / RadioServer::kMetaInt));
        ASSERT_TRUE(pumpUntil([&] {
            const HSTREAM stream = player.stream();
            return stream && engine.BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DOWNLOAD) >= DWORD(twentySecondsIn);
        }, 60000));
        recorder.setRecording(true);
        server.release();
        // Title 2's file has begun (its tag and some audio are there): Title 1's is complete.
        ASSERT_TRUE(pumpUntil([&] { return QFileInfo(folder.filePath(QStringLiteral("Title 2.mp3"))).size() > 8192; }, 60000))
            << QDir(folder.path()).entryList(QDir::Files).join(u'|').toStdString();
        player.shutdown();
    }
    QCoreApplication::processEvents();
    freeAudioLibrary();

    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Title 1 (part).mp3")))) << "the song began in the stream";
    QFile file(folder.filePath(QStringLiteral("Title 1.mp3")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = afterId3Tag(file.readAll());
    file.close();

    // The bytes: from the first frame after the change on, the stream's own.
    const qsizetype start = firstFrameAt(noise, change);
    const qsizetype end = firstFrameAt(noise, nextChange);
    ASSERT_GE(start, change);
    EXPECT_LT(start - change, 420) << "within a frame of the change";
    EXPECT_EQ(recorded.size(), end - start) << "up to the first frame after the next change";
    EXPECT_EQ(recorded, noise.mid(start, recorded.size())) << "no byte lost or twice at the join";
    QFile next(folder.filePath(QStringLiteral("Title 2.mp3")));
    ASSERT_TRUE(next.open(QIODevice::ReadOnly));
    const QByteArray nextAudio = afterId3Tag(next.readAll());
    ASSERT_GT(nextAudio.size(), 4096);
    EXPECT_EQ(nextAudio, noise.mid(end, nextAudio.size())) << "the next title begins where this one ends";

    // The sound: the recording's decoded audio is the stream's from the change point.
    QFile reference(folder.filePath(QStringLiteral("reference.raw-mp3")));
    ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
    reference.write(noise.mid(change, nextChange - change));
    reference.close();
    const std::vector<qint16> heard = decoded(file.fileName());
    const std::vector<qint16> sent = decoded(reference.fileName());
    ASSERT_GT(heard.size(), size_t(44100 * 20));
    ASSERT_GT(sent.size(), size_t(44100 * 20));
    const auto [shift, error] = bestShift(heard, sent, 8 * kSamplesPerFrame, 44100, 2 * kSamplesPerFrame);
    EXPECT_LE(std::abs(shift), kSamplesPerFrame) << "begins at the change, give or take a frame";
    EXPECT_LT(error, 0.01) << "the same sound at shift " << shift;
}

} // namespace
#endif
