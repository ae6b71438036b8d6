// The recorder: where audio begins in a byte stream (frame headers that a
// second header confirms), titles from metadata, file names, and one file per
// title holding exactly the stream's bytes from its first frame on.
#include "core/SiteConfig.h"
#include "playback/FrameSync.h"
#include "playback/Id3Tag.h"
#include "playback/PrerecordBuffer.h"
#include "playback/Recorder.h"
#include "playback/StreamText.h"
#include "tests/support/SmallVolume.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>

#include "AfterTag.h"
#include "QtPrinting.h"

namespace {

// Frames with a given 4-byte MPEG header (or 7-byte ADTS header) and a
// payload that never looks like a header.
QByteArray frames(const QByteArray& header, int length, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        QByteArray frame = header;
        frame.append(QByteArray(length - header.size(), char(0x11 + i % 7)));
        out += frame;
    }
    return out;
}

QByteArray adtsHeader(int frameLength)
{
    QByteArray h(7, '\0');
    h[0] = char(0xFF);
    h[1] = char(0xF1); // MPEG-4, no CRC
    h[2] = char(0x50); // AAC LC, 44.1 kHz
    h[3] = char(0x80 | ((frameLength >> 11) & 0x03));
    h[4] = char((frameLength >> 3) & 0xFF);
    h[5] = char(((frameLength & 0x07) << 5) | 0x1F);
    h[6] = char(0xFC);
    return h;
}

QByteArray oggPage(int payload)
{
    QByteArray page("OggS", 4);
    page.append(char(0));                 // version
    page.append(QByteArray(21, '\x01'));  // type, granule, serial, sequence, CRC
    page.append(char(1));                 // one segment
    page.append(char(payload));
    page.append(QByteArray(payload, '\x22'));
    return page;
}

// Junk that holds a lone 0xFF 0xFB and an ADTS-like pair no frame follows.
const QByteArray kJunk = QByteArray("\x00\x12\xFF\xFB\x90\x00junk\xFF\xF1\x50\x80\x02\x1F\xFC--OggS!", 25);

struct Feed {
    QByteArray audio;
    StreamKind kind = StreamKind::Unknown;
};

Feed feedInBlocks(const QByteArray& stream, qsizetype block)
{
    FrameSync sync;
    Feed result;
    bool found = false;
    for (qsizetype at = 0; at < stream.size(); at += block) {
        const QByteArray piece = stream.mid(at, block);
        if (found) {
            result.audio += piece;
        } else if (std::optional<QByteArray> audio = sync.feed(piece.constData(), piece.size())) {
            result.audio = *audio;
            found = true;
        }
    }
    result.kind = sync.kind();
    return result;
}

TEST(FrameSync, AudioBeginsAtAConfirmedHeaderOfEveryKind)
{
    const struct {
        const char* name;
        QByteArray audio;
        StreamKind kind;
        const char* extension;
    } cases[] = {
        {"MPEG-1 layer III, 128 kbit/s 44.1 kHz", frames("\xFF\xFB\x90\x00", 417, 6), StreamKind::Mpeg, ".mp3"},
        {"MPEG-1 layer III with CRC", frames("\xFF\xFA\x90\x00", 417, 6), StreamKind::Mpeg, ".mp3"},
        {"MPEG-2 layer III, 64 kbit/s 22.05 kHz", frames("\xFF\xF3\x80\x00", 208, 6), StreamKind::Mpeg, ".mp3"},
        {"MPEG-2.5 layer III, 32 kbit/s 11.025 kHz", frames("\xFF\xE3\x40\x00", 208, 6), StreamKind::Mpeg, ".mp3"},
        {"MPEG-1 layer II, 192 kbit/s 48 kHz", frames("\xFF\xFD\xA4\x00", 576, 6), StreamKind::Mpeg, ".mp3"},
        {"AAC in ADTS", [] {
             QByteArray out;
             for (int i = 0; i < 6; ++i)
                 out += adtsHeader(300) + QByteArray(293, '\x33');
             return out;
         }(), StreamKind::Adts, ".aac"},
        {"Ogg pages", oggPage(200) + oggPage(120) + oggPage(90), StreamKind::Ogg, ".ogg"},
    };
    for (const auto& c : cases) {
        for (qsizetype block : {qsizetype(1), qsizetype(5), qsizetype(300), qsizetype(100000)}) {
            const Feed feed = feedInBlocks(kJunk + c.audio, block);
            EXPECT_EQ(feed.audio, c.audio) << c.name << ", blocks of " << block;
            EXPECT_EQ(feed.kind, c.kind) << c.name;
            EXPECT_EQ(recordingExtension(feed.kind), QLatin1String(c.extension)) << c.name;
        }
    }
}

TEST(FrameSync, NoConfirmedHeaderWritesNothing)
{
    for (const QByteArray& bytes : {kJunk, QByteArray(5000, '\xFF'), QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(600, 'x')})
        EXPECT_TRUE(feedInBlocks(bytes, 64).audio.isEmpty());
}

TEST(StreamText, TitlesFromMetadata)
{
    const struct {
        QByteArray metadata;
        std::optional<QString> title;
    } cases[] = {
        {"StreamTitle='Band - Song';StreamUrl='http://x/';", QStringLiteral("Band - Song")},
        {"StreamTitle='';", QString()},
        {"StreamTitle='Artist; Song';", QStringLiteral("Artist; Song")},
        {"StreamTitle='It's here';", QStringLiteral("It's here")},
        {"StreamTitle='No semicolon'", QStringLiteral("No semicolon")},
        {"StreamTitle='Cut off", QStringLiteral("Cut off")},
        {"StreamTitle='Caf\xC3\xA9 \xE2\x82\xAC';", QStringLiteral("Caf\u00E9 \u20AC")},
        {"StreamTitle='Caf\xE9 \x80';", QStringLiteral("Caf\u00E9 \u20AC")}, // not UTF-8: Windows-1252
        {"StreamUrl='x';StreamTitle='Later';", std::nullopt},
        {"streamtitle='lower';", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(streamTitle(c.metadata), c.title) << c.metadata.constData();
    EXPECT_EQ(streamTitle("StreamTitle='" + QByteArray(20000, 'k') + "';")->size(), 20000);
    EXPECT_EQ(withoutControlCharacters(QStringLiteral("a\tb\nc\x1B[31md\u0085")), QStringLiteral("abc[31md"));
}

TEST(StreamText, FileNamesFromTitles)
{
    EXPECT_EQ(cleanfilename(QStringLiteral("a:b/c\\d?e*f|g<h>i\"j")), QStringLiteral("abcdefghij"));
    EXPECT_EQ(cleanfilename(QStringLiteral(":/\\?*|<>\"")), QString());
    EXPECT_EQ(cleanfilename(QStringLiteral("line\nbreak\x7F")), QStringLiteral("linebreak"));
    const QString longTitle = QString(300, u'\u00E9'); // two bytes each
    const QString cut = cleanfilename(longTitle);
    EXPECT_EQ(cut.toUtf8().size(), 250);
    EXPECT_EQ(cut, QString(125, u'\u00E9'));
    const QString emoji = QString(70, u'x') + QString::fromUtf8("\xF0\x9F\x8E\xB5").repeated(50);
    EXPECT_LE(cleanfilename(emoji).toUtf8().size(), 251);
    EXPECT_FALSE(cleanfilename(emoji).back().isHighSurrogate());
}

TEST(StreamText, FormatNames)
{
    EXPECT_EQ(getformatname(0x10005), QStringLiteral("MP3"));
    EXPECT_EQ(getformatname(0x10B00), QStringLiteral("AAC"));
    EXPECT_EQ(getformatname(0x10700), QStringLiteral("Monkey's Audio"));
    EXPECT_EQ(getformatname(0x12345), QStringLiteral("Unknown"));
    EXPECT_EQ(ptrtostring(nullptr), QString());
}

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/Music/Tunelark";
        recorder.setFolder(folder);
        recorder.beginStream();
    }
    std::optional<QString> block(const QByteArray& bytes) { return recorder.downloadproc(bytes.constData(), bytes.size()); }
    QByteArray file(const QString& name) const
    {
        QFile f(folder + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // What follows the file's ID3 tag.
    QByteArray audio(const QString& name) const { return afterId3Tag(file(name)); }
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
    QString folder;
    Recorder recorder;
    const QByteArray mp3 = frames("\xFF\xFB\x90\x00", 417, 4);
};

TEST_F(RecorderTest, OneFilePerTitleFromItsFirstFrame)
{
    block(mp3); // recording off: nothing
    recorder.setRecording(true);
    block(mp3); // no title yet: nothing
    EXPECT_FALSE(QDir(folder).exists());

    EXPECT_EQ(recorder.readmeta("StreamTitle='Band - Song';"), QStringLiteral("Band - Song"));
    block(kJunk.right(10));
    block(mp3);
    block(mp3);
    recorder.readmeta("StreamTitle='Band - Song';"); // the same title again: same file
    block(mp3);
    // A new title comes mid-frame: the bytes up to the next header end the
    // old title's last frame, the new file starts at that header.
    recorder.readmeta("StreamTitle='Next: one?';");
    block(mp3.mid(100));
    block(mp3);
    recorder.downloadproc(nullptr, 0); // the download ends: the file is complete
    block(mp3);                         // nothing more until the title changes

    EXPECT_EQ(files(), (QStringList{"Band - Song.mp3", "Next one.mp3"}));
    EXPECT_EQ(audio("Band - Song.mp3"), mp3 + mp3 + mp3 + mp3.mid(100, 317));
    EXPECT_EQ(audio("Next one.mp3"), mp3.mid(417 * 1) + mp3);
}

TEST_F(RecorderTest, ATitleChangeCutsAtTheFrameWhereItCame)
{
    // Frames of 417 and 418 bytes; a title change at a byte of the stream,
    // the blocks after it of every size (headers split too).
    const QByteArray first = frames("\xFF\xFB\x90\x00", 417, 3);
    const QByteArray padded = frames("\xFF\xFB\x92\x00", 418, 3);
    const QByteArray stream = first + padded + first; // headers at 0, 417, 834, 1251, 1669, 2087, 2505, ...
    const struct {
        qsizetype change;
        qsizetype cut; // the first header from the change on
    } cases[] = {{834, 834}, {835, 1251}, {1250, 1251}, {1251, 1251}, {1252, 1669}, {1668, 1669}, {2000, 2087}};
    recorder.setRecording(true);
    int run = 0;
    for (const auto& c : cases) {
        for (qsizetype block : {qsizetype(1), qsizetype(3), qsizetype(417), qsizetype(5000)}) {
            const QByteArray a = "Before " + QByteArray::number(run);
            const QByteArray b = "After " + QByteArray::number(run++);
            recorder.beginStream();
            recorder.readmeta("StreamTitle='" + a + "';");
            recorder.downloadproc(stream.constData(), c.change);
            recorder.readmeta("StreamTitle='" + b + "';");
            for (qsizetype at = c.change; at < stream.size(); at += block)
                recorder.downloadproc(stream.constData() + at, std::min(block, stream.size() - at));
            recorder.close();
            EXPECT_EQ(audio(a + ".mp3"), stream.left(c.cut)) << "change at " << c.change << ", blocks of " << block;
            EXPECT_EQ(audio(b + ".mp3"), stream.mid(c.cut)) << "change at " << c.change << ", blocks of " << block;
        }
    }
}

TEST_F(RecorderTest, AacGoesIntoAnAacFileAndForbiddenTitlesStillRecord)
{
    QByteArray aac;
    for (int i = 0; i < 4; ++i)
        aac += adtsHeader(300) + QByteArray(293, '\x33');
    recorder.setRecording(true);
    recorder.setStation(QStringLiteral("Tone/FM"));
    recorder.setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(21, 5, 40)); });
    recorder.readmeta("StreamTitle=':/\\?*|<>\"';");
    block(aac);
    EXPECT_EQ(files(), QStringList{"ToneFM 2026-12-18 21.05.aac"});
    EXPECT_EQ(audio("ToneFM 2026-12-18 21.05.aac"), aac);
}

TEST_F(RecorderTest, TitlesWithoutANameAreNamedAfterTheStationAndTheTime)
{
    recorder.setRecording(true);
    recorder.setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(21, 5)); });
    const struct {
        const char* station;
        QByteArray metadata;
        const char* file;
    } cases[] = {
        {"Station", "StreamTitle='';", "Station 2026-12-18 21.05.mp3"},
        {"Station", "StreamTitle='  ';", "Station 2026-12-18 21.05 (2).mp3"},
        {"Station", "StreamTitle='...';", "Station 2026-12-18 21.05 (3).mp3"},
        {"", "StreamTitle='';", "2026-12-18 21.05.mp3"},
        {"Station", "StreamTitle='..hidden';", "hidden.mp3"},
        {"Station", "StreamTitle='a\x01/b';", "ab.mp3"},
    };
    for (const auto& c : cases) {
        recorder.setStation(QLatin1String(c.station));
        recorder.readmeta("StreamTitle='next';");
        recorder.readmeta(c.metadata);
        block(mp3);
        EXPECT_EQ(audio(QLatin1String(c.file)), mp3) << c.metadata.constData();
    }
    EXPECT_EQ(files().filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
}

TEST_F(RecorderTest, ANameAlreadyTakenGetsANumberAndWhatIsThereStays)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString notes = dir.path() + "/notes.txt";
    QFile keep(notes);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("my notes");
    keep.close();
    ASSERT_TRUE(QFile::link(notes, folder + "/Linked.mp3"));
    QFile old(folder + "/Again.mp3");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    recorder.setRecording(true);
    for (const char* title : {"Linked", "Again", "Again2", "Again"}) {
        recorder.readmeta("StreamTitle='" + QByteArray(title) + "';");
        block(mp3);
    }
    EXPECT_EQ(audio("Linked (2).mp3"), mp3);
    EXPECT_EQ(audio("Again (2).mp3"), mp3);
    EXPECT_EQ(audio("Again (3).mp3"), mp3) << "the same song later keeps its earlier recording";
    EXPECT_EQ(file("Again.mp3"), "earlier");
    QFile read(notes);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), "my notes");
}

TEST_F(RecorderTest, AFolderThatCannotBeMadeStopsRecordingWithOneNotice)
{
    recorder.setRecording(true);
    recorder.readmeta("StreamTitle='Kept';");
    block(mp3);
    ASSERT_EQ(audio("Kept.mp3"), mp3);

    // A file where the folder should be: nothing can be created there.
    QFile blocker(dir.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    recorder.setFolder(dir.path() + "/blocked/Tunelark");
    recorder.readmeta("StreamTitle='Lost';");
    const std::optional<QString> notice = block(mp3);
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("Lost.mp3"))) << notice->toStdString();
    EXPECT_TRUE(notice->contains(QStringLiteral("folder"))) << "says why";
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(block(mp3), std::nullopt); // told once
    EXPECT_EQ(audio("Kept.mp3"), mp3);
}

TEST_F(RecorderTest, ARecordingWhoseFolderVanishesStopsWithOneNoticeNamingTheFile)
{
    recorder.setRecording(true);
    recorder.readmeta("StreamTitle='Gone';");
    ASSERT_EQ(block(mp3), std::nullopt);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const std::optional<QString> notice = block(mp3);
    ASSERT_TRUE(notice.has_value()) << "the audio would go into a file nobody can open";
    EXPECT_TRUE(notice->contains(folder + "/Gone.mp3")) << notice->toStdString();
    EXPECT_TRUE(notice->contains(QStringLiteral("removed"))) << notice->toStdString();
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(block(mp3), std::nullopt);
    EXPECT_EQ(recorder.openFileName(), QString());
}

TEST(RecordingsFolder, ALinkIsFollowedAFileOrAReadOnlyVolumeStopsRecordingWithANotice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.path() + "/target";
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(target, dir.path() + "/link"));
    ASSERT_TRUE(QFile::link(dir.path() + "/nowhere", dir.path() + "/dangling"));
    QFile file(dir.path() + "/file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();
    SmallVolume readOnly(64, SmallVolume::Access::ReadOnly);

    const struct {
        QString folder;
        QString writtenTo; // empty: nothing may be written
        const char* reason;
    } cases[] = {
        {dir.path() + "/link", target + "/Song.mp3", nullptr},
        {dir.path() + "/link/sub", target + "/sub/Song.mp3", nullptr},
        {dir.path() + "/dangling", QString(), "folder"},
        {dir.path() + "/file", QString(), "not a folder"},
        {dir.path() + "/file/sub", QString(), "folder"},
        {readOnly.path(), QString(), "Read-only"},
        {readOnly.path() + "/sub", QString(), "folder"},
    };
    const QByteArray mp3 = frames("\xFF\xFB\x90\x00", 417, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        if (c.folder.startsWith(readOnly.path()) && !readOnly.isMounted()) {
            std::cout << "no read-only volume (needs root to mount one): case left out\n";
            continue;
        }
        Recorder recorder;
        recorder.setFolder(c.folder);
        recorder.beginStream();
        recorder.setRecording(true);
        recorder.readmeta("StreamTitle='Song';");
        const std::optional<QString> notice = recorder.downloadproc(mp3.constData(), mp3.size());
        if (c.reason) {
            ASSERT_TRUE(notice.has_value());
            EXPECT_TRUE(notice->contains(c.folder + "/Song.mp3")) << notice->toStdString();
            EXPECT_TRUE(notice->contains(QLatin1String(c.reason))) << notice->toStdString();
            EXPECT_FALSE(recorder.recording());
        } else {
            EXPECT_EQ(notice, std::nullopt);
            recorder.close();
            QFile written(c.writtenTo);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(afterId3Tag(written.readAll()), mp3);
        }
    }
    EXPECT_TRUE(QFileInfo(dir.path() + "/link").isSymLink());
    EXPECT_TRUE(QFileInfo(dir.path() + "/dangling").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/nowhere"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
}

TEST_F(RecorderTest, RecordOffAndOnWithinOneTitleKeepsEveryByteRecordedWhileOn)
{
    const QByteArray pieces[] = {frames("\xFF\xFB\x90\x00", 417, 3), frames("\xFF\xFB\x90\x00", 417, 5),
                                 frames("\xFF\xFB\x90\x00", 417, 2), frames("\xFF\xFB\x90\x00", 417, 4)};
    recorder.readmeta("StreamTitle='One Song';");
    QByteArray whileOn[2];
    for (int i = 0; i < 4; ++i) {
        recorder.setRecording(i % 2 == 0); // on, off, on, off
        block(pieces[i]);
        block(mp3);
        if (i % 2 == 0)
            whileOn[i / 2] = pieces[i] + mp3;
    }
    EXPECT_EQ(files(), (QStringList{"One Song (2).mp3", "One Song.mp3"}));
    EXPECT_EQ(audio("One Song.mp3"), whileOn[0]) << "the second time on never replaces the first";
    EXPECT_EQ(audio("One Song (2).mp3"), whileOn[1]);
}

TEST(RecorderFullDisk, AFullFolderStopsRecordingOnceAndKeepsTheFilesWritten)
{
    SmallVolume volume(256);
    if (!volume.isMounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    Recorder recorder;
    recorder.setFolder(volume.path());
    recorder.beginStream();
    recorder.setRecording(true);
    const QByteArray mp3 = frames("\xFF\xFB\x90\x00", 417, 20);
    recorder.readmeta("StreamTitle='First';");
    ASSERT_EQ(recorder.downloadproc(mp3.constData(), mp3.size()), std::nullopt);
    recorder.readmeta("StreamTitle='Second';");
    ASSERT_EQ(recorder.downloadproc(mp3.constData(), mp3.size()), std::nullopt);
    volume.fill();

    QStringList notices;
    for (int i = 0; i < 50; ++i)
        if (std::optional<QString> notice = recorder.downloadproc(mp3.constData(), mp3.size()))
            notices << *notice;
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(volume.filePath(QStringLiteral("Second.mp3")))) << "names the file: " << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(qt_error_string(ENOSPC))) << "and why: " << notices[0].toStdString();
    EXPECT_FALSE(recorder.recording());
    QFile first(volume.filePath(QStringLiteral("First.mp3")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll().right(mp3.size()), mp3);
    EXPECT_TRUE(QFile::exists(volume.filePath(QStringLiteral("Second.mp3"))));
    volume.unfill();
}

// MPEG-1 layer III at 320 kbit/s, 44.1 kHz: 1044 bytes a frame, 1045 with
// padding, as an encoder mixes them to keep the rate.
QByteArray frames320(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const bool padded = i % 3 != 0;
        QByteArray frame("\xFF\xFB", 2);
        frame.append(char(padded ? 0xE2 : 0xE0));
        frame.append(char(0x00));
        frame.append(QByteArray(padded ? 1041 : 1040, char(0x11 + i % 7)));
        out += frame;
    }
    return out;
}

QByteArray kept(const PrerecordBuffer& buffer)
{
    QByteArray out;
    buffer.forEachPiece([&](const char* data, qsizetype length) {
        out.append(data, length);
        return true;
    });
    return out;
}

TEST(PrerecordBuffer, FiveMinutesAt320KbitStayWithinTheirBoundAndBeginAtAFrame)
{
    const qsizetype limit = qsizetype(300) * 320 * 1000 / 8; // 12 MB
    const QByteArray stream = frames320(16000);                // 16.7 MB, about seven minutes
    PrerecordBuffer buffer;
    buffer.begin(StreamKind::Mpeg);
    buffer.setLimit(limit);
    qsizetype at = 0;
    qsizetype mostReserved = 0;
    for (int i = 0; at < stream.size(); ++i) {
        // Blocks of every size, cutting frames anywhere.
        const qsizetype length = std::min<qsizetype>(1 + (i * 7919) % 17000, stream.size() - at);
        buffer.append(stream.constData() + at, length);
        at += length;
        ASSERT_LE(buffer.size(), limit);
        mostReserved = std::max(mostReserved, buffer.reserved());
    }
    EXPECT_LE(mostReserved, limit + 3 * 64 * 1024) << "the chunks hold little more than the audio";
    EXPECT_TRUE(buffer.dropped());
    EXPECT_GT(buffer.size(), limit - 1045) << "only whole frames went";
    const QByteArray held = kept(buffer);
    EXPECT_EQ(held, stream.right(held.size())) << "the newest audio, in order";
    EXPECT_GT(mpegFrameLength(reinterpret_cast<const unsigned char*>(held.constData())), 0);
    const qsizetype start = stream.size() - held.size();
    EXPECT_TRUE(start % 1044 == 0 || stream.mid(start, 2) == QByteArray("\xFF\xFB", 2));

    buffer.begin(StreamKind::Mpeg);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_FALSE(buffer.dropped());
    EXPECT_LE(buffer.reserved(), 64 * 1024) << "an emptied buffer keeps one chunk at most";
}

TEST(PrerecordBuffer, AfterASpliceItBeginsAtAHeaderThatAFrameFollows)
{
    const QByteArray older = frames("\xFF\xFB\x90\x00", 417, 10);
    const QByteArray newer = frames("\xFF\xFB\x90\x00", 417, 10);
    PrerecordBuffer buffer;
    buffer.begin(StreamKind::Mpeg);
    buffer.setLimit(417 * 8);
    buffer.append(older.constData(), 417 * 3 + 100); // the stream breaks off mid-frame
    buffer.append(kJunk.constData(), kJunk.size());
    buffer.append(newer.constData(), newer.size());
    EXPECT_EQ(kept(buffer), newer.right(417 * 8));
}

struct Title {
    const char* name;
    int blocks;
};

TEST_F(RecorderTest, RecordDuringASongWritesItFromItsFirstFrameWhenPrerecordIsOn)
{
    // The stream begins mid-frame; its first title comes after its first
    // bytes, later ones where they begin. 128 kbit/s (from the frame
    // headers): one second is 16000 bytes, 38 of these frames.
    const struct {
        const char* name;
        int prerecordSeconds;
        std::vector<Title> before; // titles heard with Record off
        int blocksAfter;           // of the last one, with Record on
        const char* file;
        QByteArray audio;
    } cases[] = {
        {"a song begun in this stream", 300, {{"Song A", 2}, {"Song B", 3}}, 2, "Song B.mp3", mp3.repeated(5)},
        {"the stream's first song", 300, {{"Song A", 3}}, 1, "Song A (part).mp3", mp3.mid(417) + mp3.repeated(4)},
        {"a song longer than kept", 1, {{"Song A", 1}, {"Song B", 30}}, 1, "Song B (part).mp3",
         mp3.mid(2 * 417) + mp3.repeated(10)},
        {"a taken name", 300, {{"Taken", 2}}, 1, "Taken (part) (2).mp3", mp3.mid(417) + mp3.repeated(3)},
        {"prerecord off: from the press on", 0, {{"Song A", 2}, {"Song B", 3}}, 2, "Song B.mp3", mp3.repeated(2)},
    };
    for (const auto& c : cases) {
        recorder.beginStream();
        recorder.setRecording(false);
        recorder.setPrerecordSeconds(c.prerecordSeconds);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile taken(folder + "/Taken (part).mp3");
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.close();
        block(mp3.mid(200));
        for (const Title& title : c.before) {
            const bool first = &title == &c.before.front();
            if (!first)
                recorder.readmeta("StreamTitle='" + QByteArray(title.name) + "';");
            for (int i = 0; i < title.blocks; ++i)
                block(mp3);
            if (first)
                recorder.readmeta("StreamTitle='" + QByteArray(title.name) + "';");
        }
        recorder.setRecording(true);
        for (int i = 0; i < c.blocksAfter; ++i)
            block(mp3);
        recorder.readmeta("StreamTitle='Next';");
        block(mp3);
        recorder.close();
        EXPECT_EQ(audio(QLatin1String(c.file)), c.audio) << c.name << ": " << files().join(u'|').toStdString();
        for (const QString& name : files())
            QFile::remove(folder + "/" + name);
    }
}

TEST_F(RecorderTest, ABitrateNoStreamHasStillBoundsTheKeptAudio)
{
    // The server claims 99,999,999 kbit/s; the stream is 128 kbit/s. One
    // second kept must not become the whole stream.
    recorder.setPrerecordSeconds(1);
    recorder.setBitrate("99999999");
    block(mp3.mid(200));
    recorder.readmeta("StreamTitle='Song A';");
    block(mp3);
    recorder.readmeta("StreamTitle='Song B';");
    for (int i = 0; i < 600; ++i) // a minute of it, 1668 bytes a block
        block(mp3);
    recorder.setRecording(true);
    block(mp3);
    recorder.close();
    const QByteArray kept = audio(QStringLiteral("Song B (part).mp3"));
    EXPECT_GT(kept.size(), 16000) << files().join(u'|').toStdString();
    EXPECT_LT(kept.size(), 200000); // a second at the richest rate a recorded stream has
}

TEST_F(RecorderTest, RecordDuringAStreamWithoutTitlesWritesItFromItsStart)
{
    recorder.setStation(QStringLiteral("Quiet FM"));
    recorder.setClock([] { return QDateTime(QDate(2026, 12, 19), QTime(18, 30)); });
    const struct {
        int prerecordSeconds;
        int blocks; // 1668 bytes each; one second at 128 kbit/s is 16000
        const char* file;
        QByteArray audio;
    } cases[] = {
        {300, 3, "Quiet FM 2026-12-19 18.30.mp3", mp3.mid(417) + mp3.repeated(4)},
        {1, 12, "Quiet FM 2026-12-19 18.30 (part).mp3", mp3.mid(2 * 417) + mp3.repeated(10)},
    };
    for (const auto& c : cases) {
        recorder.beginStream();
        recorder.setRecording(false);
        recorder.setPrerecordSeconds(c.prerecordSeconds);
        block(mp3.mid(200));
        recorder.streamWithoutTitles();
        for (int i = 0; i < c.blocks; ++i)
            block(mp3);
        recorder.setRecording(true);
        block(mp3);
        recorder.close();
        EXPECT_EQ(audio(QLatin1String(c.file)), c.audio) << c.file << ": " << files().join(u'|').toStdString();
        for (const QString& name : files())
            QFile::remove(folder + "/" + name);
    }
}

TEST_F(RecorderTest, MinutesOfKeptAudioGoOutASlicePerBlockAheadOfTheLiveBytes)
{
    // Four minutes at 128 kbit/s kept: Record does not write them all in
    // the one block that finds it on (the lock would be held that long).
    const QByteArray song = mp3.repeated(int(4 * 60 * 16000 / mp3.size()));
    recorder.setPrerecordSeconds(300);
    recorder.readmeta("StreamTitle='Before';");
    block(mp3);
    recorder.readmeta("StreamTitle='Long';");
    block(song);
    recorder.setRecording(true);
    QByteArray live;
    block(mp3);
    live += mp3;
    const qsizetype afterOne = audio("Long.mp3").size();
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(afterOne, song.size()) << "a slice, not all";
    for (int i = 0; i < 8; ++i) {
        block(mp3);
        live += mp3;
    }
    EXPECT_EQ(audio("Long.mp3"), song + live) << "in order, the live bytes behind";
    recorder.readmeta("StreamTitle='After';");
    block(mp3);
    recorder.close();
    EXPECT_EQ(audio("Long.mp3"), song + live);
    EXPECT_EQ(audio("After.mp3"), mp3);
}

TEST(RecordingsFolder, SiteConfigChoosesElseTheMusicFolder)
{
    const SiteConfig saved = siteConfig();
    siteConfig().values.insert(QStringLiteral("recordings"), QStringLiteral("/srv/rec"));
    EXPECT_EQ(recordingsFolder(), QStringLiteral("/srv/rec"));
    siteConfig().values.remove(QStringLiteral("recordings"));
    EXPECT_TRUE(recordingsFolder().endsWith(QStringLiteral("/Tunelark")));
    siteConfig() = saved;
}

} // namespace

namespace {
// The frames of an ID3v2.4 tag by id; the text frames without their encoding byte.
QMap<QByteArray, QByteArray> tagFrames(const QByteArray& tag)
{
    QMap<QByteArray, QByteArray> frames;
    const auto size = [&](int at) {
        int n = 0;
        for (int i = at; i < at + 4; ++i)
            n = n << 7 | (tag[i] & 0x7F);
        return n;
    };
    if (!tag.startsWith(QByteArrayLiteral("ID3\x04\x00\x00")) || size(6) != tag.size() - 10)
        return {{"<bad header>", tag}};
    for (int at = 10; at + 10 <= tag.size();) {
        const QByteArray id = tag.mid(at, 4);
        const QByteArray body = tag.mid(at + 10, size(at + 4));
        frames[id] = id.startsWith('T') ? (body.startsWith('\x03') ? body.mid(1) : "<not UTF-8>" + body) : body;
        at += 10 + size(at + 4);
    }
    return frames;
}
} // namespace

TEST(Id3Tag, FramesFromTheTitleTheStationTheDayAndTheAddress)
{
    struct Case {
        const char* streamTitle;
        const char* artist; // nullptr: no artist frame
        const char* title;
    } cases[] = {
        {"Just a song", nullptr, "Just a song"},
        {"Band - Song - Live", "Band", "Song - Live"},
        {"Björk - Jóga ♪", "Björk", "Jóga ♪"},
        {" - Song", nullptr, "- Song"},
    };
    for (const Case& c : cases) {
        const QByteArray tag = id3v2Tag({QString::fromUtf8(c.streamTitle), QStringLiteral("Zürich FM"),
                                         QDate(2026, 12, 19), QStringLiteral("http://127.0.0.1:8000/zürich")});
        QMap<QByteArray, QByteArray> expected{{"TIT2", c.title}, {"TALB", "Zürich FM"}, {"TRSN", "Zürich FM"},
                                               {"TDRC", "2026-12-19"}, {"WORS", "http://127.0.0.1:8000/z%C3%BCrich"}};
        if (c.artist)
            expected["TPE1"] = c.artist;
        EXPECT_EQ(tagFrames(tag), expected) << c.streamTitle;
    }
}

TEST_F(RecorderTest, Mp3AndAacFilesBeginWithATagThatAReaderReadsOggFilesStayAsSent)
{
    QByteArray aac;
    for (int i = 0; i < 8; ++i)
        aac += adtsHeader(300) + QByteArray(293, '\x33');
    recorder.setStation(QStringLiteral("Tone FM"));
    recorder.setAddress(QStringLiteral("http://127.0.0.1:8000/tone"));
    recorder.setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(21, 5, 40)); });
    recorder.setRecording(true);
    recorder.readmeta("StreamTitle='Björk - Jóga';");
    QProcess ffmpeg; // real frames, without a tag of their own
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
        "sine=duration=1", "-c:a", "libmp3lame", "-id3v2_version", "0", "-write_xing", "0", "-f", "mp3", "pipe:1"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray tone = ffmpeg.readAllStandardOutput();
    ASSERT_GT(tone.size(), 4000);
    block(tone);
    recorder.beginStream();
    recorder.readmeta("StreamTitle='Plain';");
    block(aac);
    recorder.beginStream();
    const QByteArray ogg = oggPage(200) + oggPage(200);
    recorder.readmeta("StreamTitle='Ogg song';");
    block(ogg);
    recorder.close();
    EXPECT_EQ(file("Ogg song.ogg"), ogg);

    const auto probe = [&](const QString& name) {
        QProcess ffprobe;
        ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags", "-of", "json", folder + "/" + name});
        if (!ffprobe.waitForFinished(60000))
            return QJsonObject{{"error", "ffprobe did not finish"}};
        return QJsonDocument::fromJson(ffprobe.readAllStandardOutput())["format"]["tags"].toObject();
    };
    const QJsonObject mp3Tags = probe("Björk - Jóga.mp3");
    EXPECT_EQ(mp3Tags["title"].toString(), QStringLiteral("Jóga"));
    EXPECT_EQ(mp3Tags["artist"].toString(), QStringLiteral("Björk"));
    EXPECT_EQ(mp3Tags["album"].toString(), QStringLiteral("Tone FM"));
    EXPECT_EQ(mp3Tags["date"].toString(), QStringLiteral("2026-12-18"));
    const QJsonObject aacTags = probe("Plain.aac");
    EXPECT_EQ(aacTags["title"].toString(), QStringLiteral("Plain"));
    EXPECT_EQ(aacTags["album"].toString(), QStringLiteral("Tone FM"));
    EXPECT_FALSE(aacTags.contains("artist"));
}
