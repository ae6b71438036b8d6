// Engine start-up: the refusals end the process, so initbass runs in a probe
// process against installation folders laid out here.
#include "platform/MessageBox.h"
#include "playback/AudioLibrary.h"
#include "playback/BassSetup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinting.h"

#include <climits>
#include <functional>

namespace {

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void copyEngine(const char* from, const QString& folder, const char* name = kEngineFileName)
{
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(from), folder + u'/' + QString::fromLatin1(name)));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class InitbassProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("install"));
        ASSERT_TRUE(QDir(root.path()).mkpath("user"));
    }

    // Runs initbass in the probe; the messages and the continuation line.
    int run(const QStringList& extraEnvironment = {}, const QString& streamAddress = {})
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("STUB_ENGINE_LOG", engineLog());
        for (const QString& entry : extraEnvironment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        probe.setProcessEnvironment(env);
        QStringList arguments = {install(), user(), messageLog()};
        if (!streamAddress.isEmpty())
            arguments << streamAddress;
        probe.setWorkingDirectory(root.path()); // the set-up must leave it as it is
        probe.start(QString::fromLocal8Bit(INITBASS_PROBE), arguments);
        // Keep this thread's event loop going: a test may serve the stream.
        QDeadlineTimer deadline(60000);
        while (!probe.waitForFinished(10) && !deadline.hasExpired())
            QCoreApplication::processEvents();
        EXPECT_EQ(probe.state(), QProcess::NotRunning);
        return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    }

    QString install() const { return root.path() + "/install"; }
    QString user() const { return root.path() + "/user"; }
    QString messageLog() const { return root.path() + "/messages.log"; }
    QString engineLog() const { return root.path() + "/engine.log"; }
    QString continued() const
    {
        return QStringLiteral("continued|cwd=%1").arg(QFileInfo(root.path()).canonicalFilePath());
    }

    QTemporaryDir root;
};

struct RefusalCase {
    const char* name;
    std::function<void(const QString& installFolder)> layOut;
    QStringList environment;
    QString expectedMessage; // "title|text|icon", CR LF written as \n
};

TEST_F(InitbassProbe, RefusedEngineShowsItsBoxAndEndsAtOnce)
{
    const QString missing = QStringLiteral("BASS.DLL|BASS.DLL does not exists|%1").arg(int(MessageIcon::Stop));
    const QString wrong =
        QStringLiteral("Incorrect BASS.DLL|BASS version 2.3 was not loaded|%1").arg(int(MessageIcon::Stop));
    const RefusalCase cases[] = {
        {"no engine file", [](const QString&) {}, {}, missing},
        {"engine name is a folder",
         [](const QString& folder) { ASSERT_TRUE(QDir(folder).mkdir(kEngineFileName)); }, {}, missing},
        {"engine of version 2.4", [](const QString& folder) { copyEngine(ENGINE_0204, folder); }, {}, wrong},
        {"engine file is no library",
         [](const QString& folder) { writeFile(folder + "/" + kEngineFileName, "not a shared object"); }, {},
         wrong},
        {"initialisation fails", [](const QString& folder) { copyEngine(STUB_ENGINE_INITFAIL, folder); },
         {"STUB_ENGINE_ERROR=23"},
         QStringLiteral("Error|Can't initialize device\\n\\nError Code : 23\\n|%1").arg(int(MessageIcon::Exclamation))},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(install()).removeRecursively();
        QDir().mkpath(install());
        QFile::remove(messageLog());
        c.layOut(install());
        EXPECT_EQ(run(c.environment), kEngineFailureExitCode);
        EXPECT_EQ(readLines(messageLog()), QStringList{c.expectedMessage});
    }
}

TEST_F(InitbassProbe, VersionIsCheckedBeforeInitialising)
{
    copyEngine(STUB_ENGINE_GOOD, install());
    QFile::remove(install() + "/" + kEngineFileName);
    copyEngine(ENGINE_0204, install());
    EXPECT_EQ(run(), kEngineFailureExitCode);
    for (const QString& call : readLines(engineLog()))
        EXPECT_FALSE(call.startsWith("Init")) << call.toStdString();
}

TEST_F(InitbassProbe, MissingPluginIsReportedAndStartUpGoesOn)
{
    copyEngine(STUB_ENGINE_GOOD, install());
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readLines(messageLog()),
              (QStringList{QStringLiteral("bass_aac.dll|bass_aac.dll not found. AAC support disabled|%1")
                               .arg(int(MessageIcon::Stop)),
                           continued()}));
}

TEST_F(InitbassProbe, FullStartUpConfiguresAndLoadsPluginByItsPath)
{
    copyEngine(STUB_ENGINE_GOOD, install());
    writeFile(install() + "/" + kAacPluginFileName, "any plug-in");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readLines(messageLog()), QStringList{continued()});
    const QStringList expectedCalls = {
        "Init -1 44100",
        "InitFlags 0 0",
        "SetConfig 3 10000",
        "SetConfig 15 0",
        QStringLiteral("PluginLoad %1/%2 0 0").arg(install(), kAacPluginFileName),
        "PluginLoadCwd " + QFileInfo(root.path()).canonicalFilePath(),
        "PluginFree 0 0", // the probe's shutdown
        "Free",
    };
    EXPECT_EQ(readLines(engineLog()), expectedCalls);
}

#ifdef REAL_ENGINE
// Answers every connection with the same AAC stream.
class AacServer : public QObject {
public:
    explicit AacServer(QByteArray audio) : m_audio(std::move(audio))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/aac\r\nicy-name:AAC\r\n\r\n" + m_audio);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/aac").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_audio;
};

QByteArray makeAacTone(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "sine=frequency=660:sample_rate=44100:duration=2", "-c:a", "aac", "-b:a", "96k", "-f",
                            "adts", path});
    ffmpeg.waitForFinished(60000);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(InitbassProbe, RealEngineWithoutPluginStartsUpAndAacThenFailsWithDetail)
{
    const QByteArray aac = makeAacTone(root.path() + "/tone.aac");
    ASSERT_GT(aac.size(), 1000);
    AacServer server(aac);
    const QStringList output = {"TUNELARK_AUDIO_OUTPUT=wav:" + root.path() + "/out.wav"};
    const QString pluginMissing =
        QStringLiteral("bass_aac.dll|bass_aac.dll not found. AAC support disabled|%1").arg(int(MessageIcon::Stop));
    const QString unsupported = QStringLiteral("Error|Can't play the stream\\n\\nError Code : 41\\n"
                                               "Unsupported Fileformat\\nStream not Online or Unsupported Fileformat|%1")
                                    .arg(int(MessageIcon::Exclamation));

    copyEngine(REAL_ENGINE, install());
    // AAC is decoded by the engine's decoder module, loaded from beside it.
    const QString module = QFileInfo(QStringLiteral(REAL_DECODER_MODULE)).fileName();
    copyEngine(REAL_DECODER_MODULE, install(), module.toLatin1().constData());
    EXPECT_EQ(run(output, server.url()), 0);
    EXPECT_EQ(readLines(messageLog()), (QStringList{pluginMissing, continued(), unsupported}));

    QFile::remove(messageLog());
    copyEngine(REAL_PLUGIN, install(), kAacPluginFileName);
    EXPECT_EQ(run(output, server.url()), 0);
    EXPECT_EQ(readLines(messageLog()), (QStringList{continued(), "opened"}));
}
#endif

TEST(HiWord, GivesTheUpperSixteenBits)
{
    const struct {
        int32_t value;
        int32_t high;
    } cases[] = {
        {0x02030000, 0x0203}, {0x02040001, 0x0204}, {0, 0},           {0xFFFF, 0},
        {0x7FFFFFFF, 0x7FFF}, {-1, 0xFFFF},         {-65535, 0xFFFF}, {INT32_MIN, 0x8000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HiWord(c.value), c.high) << "value " << c.value;
}

TEST(BassErrorText, PlainCodeGivesFourLines)
{
    const QStringList lines = bassErrorText("Can't play the stream", 8).split("\r\n");
    EXPECT_EQ(lines, (QStringList{"Can't play the stream", "", "Error Code : 8", ""}));
    EXPECT_EQ(bassErrorText("x", -1), "x\r\n\r\nError Code : -1\r\n");
}

TEST(BassErrorText, UnsupportedFormatEndsWithTheDetailLines)
{
    EXPECT_EQ(bassErrorText("Can't play the stream", 41),
              "Can't play the stream\r\n\r\nError Code : 41\r\nUnsupported Fileformat\r\n"
              "Stream not Online or Unsupported Fileformat");
}

// In-process: the stand-in engine's error code and its release calls.
class LoadedStub : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("STUB_ENGINE_LOG", (dir.path() + "/engine.log").toLocal8Bit());
        ASSERT_TRUE(audioLibrary().load(QString::fromLocal8Bit(STUB_ENGINE_GOOD))) << audioLibrary().loadError().toStdString();
    }
    void TearDown() override { qunsetenv("STUB_ENGINE_ERROR"); }
    QTemporaryDir dir;
};

TEST_F(LoadedStub, BassErrorShowsTheEngineCodeAsExclamationBox)
{
    qputenv("STUB_ENGINE_ERROR", "41");
    struct : Messages {
        void show(const QString& text, const QString& title, MessageIcon icon) override
        {
            shown << title << text << QString::number(int(icon));
        }
        QStringList shown;
    } messages;
    basserror(messages, "Can't play the stream");
    const QStringList& shown = messages.shown;
    EXPECT_EQ(shown, (QStringList{"Error", bassErrorText("Can't play the stream", 41),
                                  QString::number(int(MessageIcon::Exclamation))}));
}

TEST_F(LoadedStub, FreeingReleasesPluginsThenEngineOnce)
{
    freeAudioLibrary();
    freeAudioLibrary();
    EXPECT_EQ(readLines(dir.path() + "/engine.log"), (QStringList{"PluginFree 0 0", "Free"}));
}

TEST(AudioLibrary, UnloadableFileLeavesNothingLoaded)
{
    AudioLibrary library;
    EXPECT_FALSE(library.load("/nonexistent/libtunelark-audio.so"));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_FALSE(library.loadError().isEmpty());
    EXPECT_EQ(library.errorCode(), BASS_ERROR_INIT);
    library.release(); // harmless without an engine
}

} // namespace
