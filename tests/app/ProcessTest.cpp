// The real program run as a process with a temporary HOME: single instance,
// first start, the "-nos" switch, a settings file shipped in the
// installation folder, the shutdown on a termination signal, and the
// hand-off from sender commands over a private session bus.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>

#include "tests/support/OddFiles.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/SmallVolume.h"

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDeadlineMs = 15000;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Everything one run of the program sees: its HOME, its runtime folder
// (so that the instance lock is this test's own), the message log and the
// start-up trace.
class Sandbox {
public:
    Sandbox()
    {
        QDir().mkpath(home());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString home() const { return root_.filePath(QStringLiteral("home")); }
    QString runtime() const { return root_.filePath(QStringLiteral("runtime")); }
    QString userFolder() const { return home() + QStringLiteral("/.config/velquor/vek"); }
    QString messageLog() const { return root_.filePath(QStringLiteral("messages.log")); }
    QString trace() const { return root_.filePath(QStringLiteral("trace.log")); }
    QString path(const QString& name) const { return root_.filePath(name); }

    QProcessEnvironment environment(const QString& homeFolder = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("HOME"), homeFolder.isEmpty() ? home() : homeFolder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TUNELARK_MESSAGE_LOG"), messageLog());
        env.insert(QStringLiteral("TUNELARK_TRACE"), trace());
        if (!busAddress.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("TUNELARK_FIRST_START_ANSWER"), QStringLiteral("build"));
        return env;
    }

    QStringList traceEvents() const
    {
        QStringList events;
        for (const QByteArray& line : readAll(trace()).split('\n')) {
            if (!line.isEmpty())
                events << QString::fromLatin1(line.left(line.indexOf(' ')));
        }
        return events;
    }

    QStringList messages() const
    {
        const QString text = QString::fromUtf8(readAll(messageLog()));
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

    QString busAddress; // a private session bus, when the test has one

private:
    QTemporaryDir root_;
};

QString programIn(const QString& folder)
{
    return folder + QStringLiteral("/tunelark");
}

// A copy of the build's installation folder (program, engine, lang, data).
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

QString builtProgram()
{
    return programIn(qEnvironmentVariable("TUNELARK_BIN_DIR", QStringLiteral(TUNELARK_BIN_DIR_DEFAULT)));
}

// A started program, ended with SIGKILL if a test leaves it running.
class Program {
public:
    Program(const Sandbox& box, const QStringList& args, const QString& program = builtProgram(),
            bool realBoxes = false)
        : box_(box)
    {
        QProcessEnvironment env = box.environment();
        if (realBoxes)
            env.remove(QStringLiteral("TUNELARK_MESSAGE_LOG"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, args);
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kDeadlineMs);
        }
    }

    bool waitUntilLoaded() { return waitFor(QStringLiteral("main-form-loaded")); }

    // Until the trace holds event.
    bool waitFor(const QString& event)
    {
        const QDeadlineTimer deadline(kDeadlineMs);
        while (!deadline.hasExpired()) {
            if (box_.traceEvents().contains(event))
                return true;
            if (process_.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(10);
        }
        return false;
    }

    // Sends the signal and returns the exit code (-1 on a crash or time-out).
    int endWith(int signalNumber)
    {
        ::kill(pid_t(process_.processId()), signalNumber);
        if (!process_.waitForFinished(kDeadlineMs) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

private:
    const Sandbox& box_;
    QProcess process_;
};

QByteArray defaultSettingsFile()
{
    return "#config for tunelark 1.0.68+\r\n#do not edit\r\n\r\n"
           "genre=1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1\r\n"
           "bitrate=0\r\nshowsplash=1\r\nshowreloadallwindow=1\r\nmaxentry=20\r\nmaxchar=50\r\n"
           "reloadonstartup=0\r\nlanguage=0\r\nplayerwin_left=\r\nplayerwin_top=\r\nplayer=0\r\n"
           "playerpath=-\r\nvolume=10000\r\nleftmouse=0\r\nrightmouse=0\r\nplayerstart=0\r\n";
}

// settings.cfg as written, with the player window's edges emptied: they
// come from wherever that window was placed.
QByteArray settingsWithoutWindowEdges(const Sandbox& box)
{
    QString text = QString::fromUtf8(readAll(box.userFolder() + QStringLiteral("/settings.cfg")));
    static const QRegularExpression edges(QStringLiteral("^(playerwin_(left|top)=)-?[0-9.]*\r$"),
                                          QRegularExpression::MultilineOption);
    return text.replace(edges, QStringLiteral("\\1\r")).toUtf8();
}

// The settings.cfg lines that matter for a test, without the line ends.
QList<QByteArray> settingsLines(const Sandbox& box)
{
    QList<QByteArray> lines = readAll(box.userFolder() + QStringLiteral("/settings.cfg")).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    return lines;
}

constexpr uid_t kNobody = 65534;

// The station directory of tests/support on 127.0.0.1, as its own process.
class DirectoryProcess {
public:
    DirectoryProcess(const QString& root, const QString& log)
    {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("python3"),
                      {QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/tests/support/directory_server.py"),
                       QStringLiteral("--root"), root, QStringLiteral("--log"), log});
        if (server_.waitForReadyRead(kDeadlineMs))
            port_ = QString::fromLatin1(server_.readLine()).section(u' ', 1).trimmed().toInt();
    }
    ~DirectoryProcess()
    {
        server_.kill();
        server_.waitForFinished(kDeadlineMs);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    bool isListening() const { return port_ > 0; }

private:
    QProcess server_;
    int port_ = 0;
};

// The folder and everything in it handed to the unprivileged user.
void giveToNobody(const QString& folder)
{
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::chown(QFile::encodeName(it.next()).constData(), kNobody, kNobody), 0);
}

// The program started as the unprivileged user: permission bits bind it.
QStringList asNobody(const QStringList& args)
{
    return QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), builtProgram()}
           + args;
}

} // namespace

TEST(ProgramProcess, FirstStartCreatesFoldersAndTheSignalWritesEverySetting)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        Sandbox box;
        Program program(box, {});
        ASSERT_TRUE(program.waitUntilLoaded());
        EXPECT_TRUE(QFileInfo(box.userFolder() + QStringLiteral("/data")).isDir());
        EXPECT_EQ(box.traceEvents().mid(0, 2),
                  (QStringList{QStringLiteral("language-chooser-shown"), QStringLiteral("splash-shown")}));
        EXPECT_EQ(program.endWith(signalNumber), 0);
        EXPECT_EQ(settingsWithoutWindowEdges(box), defaultSettingsFile());
        EXPECT_TRUE(box.messages().isEmpty());
    }
}

TEST(ProgramProcess, SecondInstanceEndsAtOnceTouchingNothing)
{
    Sandbox box;
    Program first(box, {QStringLiteral("-nos")});
    ASSERT_TRUE(first.waitUntilLoaded());

    const QString otherHome = box.path(QStringLiteral("other-home"));
    QDir().mkpath(otherHome);
    QProcess second;
    second.setProcessEnvironment(box.environment(otherHome));
    second.start(builtProgram(), {});
    ASSERT_TRUE(second.waitForFinished(kDeadlineMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QDir(otherHome).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(first.endWith(SIGTERM), 0);
}

TEST(ProgramProcess, CrashedInstanceLeavesNoStaleLock)
{
    Sandbox box;
    {
        Program crashed(box, {QStringLiteral("-nos")});
        ASSERT_TRUE(crashed.waitUntilLoaded());
        EXPECT_EQ(crashed.endWith(SIGKILL), -1);
    }
    QFile::remove(box.trace());
    Program next(box, {QStringLiteral("-nos")});
    EXPECT_TRUE(next.waitUntilLoaded());
    EXPECT_EQ(next.endWith(SIGTERM), 0);
}

TEST(ProgramProcess, OnlyTheExactQuietSwitchSkipsChooserAndSplash)
{
    struct Case { const char* argument; bool quiet; };
    for (const Case& c : {Case{"-nos", true}, Case{"-NOS", false}, Case{"-nos ", false}}) {
        Sandbox box;
        Program program(box, {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(program.waitUntilLoaded()) << c.argument;
        const QStringList events = box.traceEvents();
        EXPECT_EQ(events.contains(QStringLiteral("splash-shown")), !c.quiet) << c.argument;
        EXPECT_EQ(events.contains(QStringLiteral("language-chooser-shown")), !c.quiet) << c.argument;
        EXPECT_EQ(program.endWith(SIGTERM), 0);
    }
}

TEST(ProgramProcess, SettingsShippedInTheInstallationFolderFeedOnlyTheEarlyKeys)
{
    Sandbox box;
    const QString install = box.path(QStringLiteral("install"));
    copyFolder(QFileInfo(builtProgram()).absolutePath(), install);
    ASSERT_TRUE(QFileInfo(programIn(install)).isExecutable());
    writeFile(install + QStringLiteral("/settings.cfg"),
              "showsplash=0\r\nshowreloadallwindow=0\r\nlanguage=test.vekl\r\nmaxchar=33\r\nvolume=5\r\n");
    writeFile(install + QStringLiteral("/lang/test.vekl"), "0001:Einen Moment\r\n");

    Program program(box, {}, programIn(install));
    ASSERT_TRUE(program.waitUntilLoaded());
    const QStringList events = box.traceEvents();
    EXPECT_FALSE(events.contains(QStringLiteral("language-chooser-shown"))); // not a first start
    EXPECT_FALSE(events.contains(QStringLiteral("splash-shown")));           // showsplash=0
    EXPECT_EQ(readAll(box.userFolder() + QStringLiteral("/lang/test.vekl")), QByteArray("0001:Einen Moment\r\n"));
    EXPECT_EQ(program.endWith(SIGTERM), 0);

    const QList<QByteArray> lines = settingsLines(box);
    for (const char* line : {"showsplash=0", "showreloadallwindow=0", "language=test.vekl", "maxchar=50",
                             "volume=10000"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST(ProgramProcess, UnwritableUserFolderStillEndsCleanlyWithOneNotice)
{
    // "vek" taken by a plain file: no folder, no settings, no lists can be
    // made (root ignores permission bits, so read-only folders do not do).
    Sandbox box;
    writeFile(box.userFolder(), "not a folder");
    Program program(box, {QStringLiteral("-nos")});
    ASSERT_TRUE(program.waitUntilLoaded());
    EXPECT_EQ(program.endWith(SIGTERM), 0);
    const QStringList messages = box.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("settings.cfg")));
    EXPECT_EQ(readAll(box.userFolder()), QByteArray("not a folder"));
}

TEST(ProgramProcess, SignalWhileAMessageBoxIsOpenClosesItAndEndsTheProgram)
{
    Sandbox box;
    writeFile(box.userFolder() + QStringLiteral("/settings.cfg"), defaultSettingsFile());
    writeFile(box.userFolder() + QStringLiteral("/data/favs.dat"), "Mine%#$http://a/mine.pls\r\n");
    writeFile(box.userFolder() + QStringLiteral("/data/veknormal.ico"), "not a picture"); // the load shows a box
    for (int round = 0; round < 2; ++round) {
        QFile::remove(box.trace());
        Program program(box, {QStringLiteral("-nos")}, builtProgram(), true);
        ASSERT_TRUE(program.waitFor(QStringLiteral("message-box-shown")));
        EXPECT_EQ(program.endWith(SIGTERM), 0) << "round " << round << ": the box's loop let the program end";
        EXPECT_EQ(settingsWithoutWindowEdges(box), defaultSettingsFile());
        EXPECT_EQ(readAll(box.userFolder() + QStringLiteral("/data/favs.dat")), "Mine%#$http://a/mine.pls\r\n")
            << "the favorites were not read yet: the file stays";
        EXPECT_FALSE(box.traceEvents().contains(QStringLiteral("tray-icon-added"))) << "the load went no further";
    }
}

TEST(ProgramProcess, SignalIsAnsweredWithAHundredThousandStationsInTheMenus)
{
    Sandbox box;
    QByteArray lines;
    for (int i = 0; i < 100000; ++i)
        lines += "Station " + QByteArray::number(i) + "%#$http://a/" + QByteArray::number(i) + ".pls\r\n";
    writeFile(box.userFolder() + QStringLiteral("/settings.cfg"), defaultSettingsFile());
    writeFile(box.userFolder() + QStringLiteral("/data/Jazz.dat"), lines);
    writeFile(box.userFolder() + QStringLiteral("/data/favs.dat"), lines);
    Program program(box, {QStringLiteral("-nos")});
    ASSERT_TRUE(program.waitUntilLoaded());
    EXPECT_EQ(program.endWith(SIGTERM), 0);
    EXPECT_EQ(readAll(box.userFolder() + QStringLiteral("/data/favs.dat")), lines);
    EXPECT_EQ(readAll(box.userFolder() + QStringLiteral("/data/Jazz.dat")), lines);
}

TEST(ProgramProcess, FilesThatCannotBeReadAreKeptAsFoundAndToldOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    Sandbox box;
    const QByteArray favorites = "Kept%#$http://kept.test/1.pls\r\n";
    const QByteArray jazz = "Old Jazz%#$http://jazz.test/1.pls\r\n";
    const QString data = box.userFolder() + QStringLiteral("/data");
    writeFile(box.userFolder() + QStringLiteral("/settings.cfg"), defaultSettingsFile());
    writeFile(data + QStringLiteral("/favs.dat"), favorites);
    writeFile(data + QStringLiteral("/Jazz.dat"), jazz);
    giveToNobody(box.path(QString()));
    for (const char* name : {"/settings.cfg", "/data/favs.dat", "/data/Jazz.dat"})
        ASSERT_EQ(::chmod(QFile::encodeName(box.userFolder() + QLatin1String(name)).constData(), 0), 0);

    Program program(box, asNobody({QStringLiteral("-nos")}), QStringLiteral("setpriv"));
    ASSERT_TRUE(program.waitUntilLoaded());
    EXPECT_EQ(program.endWith(SIGTERM), 0);

    EXPECT_EQ(readAll(data + QStringLiteral("/favs.dat")), favorites);
    EXPECT_EQ(readAll(data + QStringLiteral("/Jazz.dat")), jazz);
    EXPECT_EQ(readAll(box.userFolder() + QStringLiteral("/settings.cfg")), defaultSettingsFile());
    const QStringList messages = box.messages();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    for (const char* name : {"settings.cfg", "favs.dat", "Jazz.dat"})
        EXPECT_TRUE(messages[0].contains(QLatin1String(name))) << name;
}

TEST(ProgramProcess, FullDiskKeepsEveryOldFileAndSaysSo)
{
    SmallVolume volume(512);
    if (!volume.isMounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    Sandbox box;
    const QString userFolder = volume.filePath(QStringLiteral(".config/velquor/vek"));
    const QByteArray favorites = "Kept%#$http://kept.test/1.pls\r\n";
    QByteArray settings = defaultSettingsFile();
    settings.replace("volume=10000", "volume=1234");
    writeFile(userFolder + QStringLiteral("/settings.cfg"), settings);
    writeFile(userFolder + QStringLiteral("/data/favs.dat"), favorites);

    QProcessEnvironment env = box.environment(volume.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(builtProgram(), {QStringLiteral("-nos")});
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!box.traceEvents().contains(QStringLiteral("main-form-loaded")) && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_TRUE(box.traceEvents().contains(QStringLiteral("main-form-loaded")));
    volume.fill();
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(kDeadlineMs));
    EXPECT_EQ(process.exitCode(), 0);

    EXPECT_EQ(readAll(userFolder + QStringLiteral("/settings.cfg")), settings);
    EXPECT_EQ(readAll(userFolder + QStringLiteral("/data/favs.dat")), favorites);
    const QStringList messages = box.messages();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("settings.cfg")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("favs.dat")));
}

namespace {
// A sender command run against the sandbox's user folder and bus.
class Sender {
public:
    Sender(const Sandbox& box, const QStringList& args)
    {
        process_.setProcessEnvironment(box.environment());
        process_.start(builtProgram(), args);
    }
    ~Sender()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kDeadlineMs);
        }
    }
    // Exit code, -1 when it did not end in time.
    int finish()
    {
        if (!process_.waitForFinished(kDeadlineMs) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        output_ = process_.readAllStandardOutput() + process_.readAllStandardError();
        return process_.exitCode();
    }
    const QByteArray& output() const { return output_; }

private:
    QProcess process_;
    QByteArray output_;
};

QString specialsFile(const Sandbox& box)
{
    return box.userFolder() + QStringLiteral("/data/special.dat");
}
} // namespace

TEST(ProgramProcess, SendersInParallelReachTheRunningProgramAndStartNoInstance)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    Sandbox box;
    box.busAddress = bus.address();
    Program program(box, {QStringLiteral("-nos")});
    ASSERT_TRUE(program.waitUntilLoaded());

    Sender first(box, {QStringLiteral("--add-own"), QStringLiteral("First"), QStringLiteral("http://a/1.pls")});
    Sender second(box, {QStringLiteral("--add-own"), QStringLiteral("Second"), QStringLiteral("http://a/2.pls")});
    EXPECT_EQ(first.finish(), 0) << first.output().toStdString();
    EXPECT_EQ(second.finish(), 0) << second.output().toStdString();
    EXPECT_TRUE(first.output().contains("rebuilt"));
    EXPECT_TRUE(second.output().contains("rebuilt"));
    const QByteArray file = readAll(specialsFile(box));
    EXPECT_TRUE(file.contains("First%#$http://a/1.pls\r\n"));
    EXPECT_TRUE(file.contains("Second%#$http://a/2.pls\r\n"));
    // Calls that arrive in one turn of the event loop share a rebuild.
    const auto rebuilds = box.traceEvents().count(QStringLiteral("specials-rebuilt"));
    EXPECT_GE(rebuilds, 1);
    EXPECT_LE(rebuilds, 2);

    Sender notify(box, {QStringLiteral("--notify-specials")});
    EXPECT_EQ(notify.finish(), 0) << notify.output().toStdString();
    Sender refused(box, {QStringLiteral("--add-own"), QStringLiteral("Bad%#$Title"), QStringLiteral("http://a/b.pls")});
    EXPECT_EQ(refused.finish(), 1);
    EXPECT_TRUE(refused.output().contains("%#$")) << refused.output().toStdString();
    EXPECT_EQ(readAll(specialsFile(box)), file);
    // Only the program itself ever loaded a main form.
    EXPECT_EQ(box.traceEvents().count(QStringLiteral("main-form-loaded")), 1);

    EXPECT_EQ(program.endWith(SIGTERM), 0);
    Sender afterEnd(box, {QStringLiteral("--notify-specials")});
    EXPECT_EQ(afterEnd.finish(), 1);
    EXPECT_TRUE(afterEnd.output().contains("not running")) << afterEnd.output().toStdString();
}

TEST(ProgramProcess, SendersDuringTheShutdownLoseNothingAndNothingHangs)
{
    // An expired entry makes the shutdown rewrite special.dat while senders
    // append to it and call the program that is ending.
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        PrivateSessionBus bus;
        ASSERT_TRUE(bus.isRunning());
        Sandbox box;
        box.busAddress = bus.address();
        writeFile(specialsFile(box), "Old%#$http://a/old.pls%#$20000101\r\nKept%#$http://a/kept.pls\r\n");
        Program program(box, {QStringLiteral("-nos")});
        ASSERT_TRUE(program.waitUntilLoaded());

        std::vector<std::unique_ptr<Sender>> senders;
        for (int i = 0; i < 12; ++i) {
            senders.push_back(std::make_unique<Sender>(
                box, QStringList{QStringLiteral("--add-own"), QStringLiteral("S%1").arg(i),
                                 QStringLiteral("http://a/%1.pls").arg(i)}));
            if (i == 5) { // the rest start while the program ends or after it has
                EXPECT_EQ(program.endWith(signalNumber), 0);
            }
        }
        for (size_t i = 0; i < senders.size(); ++i) {
            const int code = senders[i]->finish();
            // Added, and shown at once or at the next start.
            EXPECT_EQ(code, 0) << i << senders[i]->output().toStdString();
        }
        const QByteArray file = readAll(specialsFile(box));
        EXPECT_FALSE(file.contains("Old%#$")) << file.toStdString();
        EXPECT_TRUE(file.startsWith("Kept%#$http://a/kept.pls\r\n")) << file.toStdString();
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(file.contains(QStringLiteral("S%1%#$http://a/%1.pls\r\n").arg(i).toUtf8())) << i;
        EXPECT_TRUE(file.endsWith("\r\n"));
        EXPECT_EQ(file.count('\n'), 13);
    }
}

TEST(ProgramProcess, SignalDuringAReloadAtStartEndsAtOnceAndReportsNoFailedDownload)
{
    Sandbox box;
    const QString root = box.path(QStringLiteral("directory"));
    const QString log = box.path(QStringLiteral("requests.log"));
    QByteArray page;
    for (int i = 0; i < 2000; ++i)
        page += "<a href=\"/sbin/orvane-playlist.pls?rn=" + QByteArray::number(i) + "\">x</a><a x>Station</a>\n";
    writeFile(root + QStringLiteral("/sgenre/TopTen.html"), page);
    // A byte every tenth of a second: the page would take minutes.
    writeFile(root + QStringLiteral("/routes.json"), R"({"sgenre/TopTen": {"trickle": [1, 0.1]}})");
    DirectoryProcess directory(root, log);
    ASSERT_TRUE(directory.isListening());

    const QString install = box.path(QStringLiteral("install"));
    copyFolder(QFileInfo(builtProgram()).absolutePath(), install);
    writeFile(install + QStringLiteral("/site.cfg"), "directory=" + directory.base().toUtf8() + "\ntimeout=120\n");
    QByteArray settings = defaultSettingsFile();
    settings.replace("reloadonstartup=0", "reloadonstartup=1").replace("showreloadallwindow=1", "showreloadallwindow=0");
    writeFile(box.userFolder() + QStringLiteral("/settings.cfg"), settings);
    writeFile(box.userFolder() + QStringLiteral("/data/TopTen.dat"), "Old%#$http://old.test/1.pls\r\n");

    Program program(box, {QStringLiteral("-nos")}, programIn(install));
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!readAll(log).contains("sgenre=TopTen") && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(readAll(log).contains("sgenre=TopTen"));
    QThread::msleep(300); // the answer has begun to trickle in

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(program.endWith(SIGTERM), 0);
    EXPECT_LT(clock.elapsed(), 5000) << "the end waited for the download";
    EXPECT_TRUE(box.messages().isEmpty()) << box.messages().join(u'|').toStdString();
    EXPECT_EQ(readAll(box.userFolder() + QStringLiteral("/data/TopTen.dat")), "Old%#$http://old.test/1.pls\r\n");
    EXPECT_TRUE(settingsLines(box).contains("reloadonstartup=1"));
    EXPECT_EQ(readAll(log).count("sgenre="), 1) << "no genre after the first was asked for";
}

namespace {
// Starts the program on the sandbox and waits for its tray icon; the odd
// files must all be as they were after its end.
void expectTrayIconAndOddFilesKept(const Sandbox& box, const QStringList& args, const QString& program,
                                   const QStringList& oddFiles, OddFile kind)
{
    Program started(box, args, program);
    EXPECT_TRUE(started.waitFor(QStringLiteral("tray-icon-added")));
    EXPECT_EQ(started.endWith(SIGTERM), 0);
    for (const QString& path : oddFiles)
        EXPECT_TRUE(isOddFileAsMade(path, kind)) << path.toStdString();
}
} // namespace

TEST(ProgramProcess, UserFilesThatAreNoPlainFilesOfSaneSizeAreRefusedAndKept)
{
    for (const OddFile kind : allOddFiles()) {
        SCOPED_TRACE(oddFileName(kind));
        {
            // A first start: the settings are refused, the chooser lists the languages.
            Sandbox box;
            const QString install = box.path(QStringLiteral("install"));
            copyFolder(QFileInfo(builtProgram()).absolutePath(), install);
            const QStringList odd{install + QStringLiteral("/site.cfg"), box.userFolder() + QStringLiteral("/settings.cfg"),
                                  box.userFolder() + QStringLiteral("/tunelark.ini"),
                                  box.userFolder() + QStringLiteral("/lang/odd.vekl")};
            for (const QString& path : odd)
                ASSERT_TRUE(makeOddFile(path, kind)) << path.toStdString();
            expectTrayIconAndOddFilesKept(box, {}, programIn(install), odd, kind);
        }
        {
            // Settings that name the odd language; every list, icon and the playlist odd.
            Sandbox box;
            QByteArray settings = defaultSettingsFile();
            writeFile(box.userFolder() + QStringLiteral("/settings.cfg"), settings.replace("language=0", "language=odd.vekl"));
            QStringList odd{box.userFolder() + QStringLiteral("/lang/odd.vekl"),
                            box.userFolder() + QStringLiteral("/tmpdata.pls")};
            for (const char* name : {"Jazz.dat", "favs.dat", "special.dat", "veknormal.ico", "vekwork.ico"})
                odd << box.userFolder() + QStringLiteral("/data/") + QLatin1String(name);
            for (const QString& path : odd)
                ASSERT_TRUE(makeOddFile(path, kind)) << path.toStdString();
            expectTrayIconAndOddFilesKept(box, {QStringLiteral("-nos")}, builtProgram(), odd, kind);
        }
    }
}

TEST(ProgramProcess, AddOwnRefusesASpecialsFileThatIsNoPlainFileAndLeavesNoLock)
{
    for (const OddFile kind : allOddFiles()) {
        SCOPED_TRACE(oddFileName(kind));
        Sandbox box;
        ASSERT_TRUE(makeOddFile(specialsFile(box), kind));
        Sender sender(box, {QStringLiteral("--add-own"), QStringLiteral("New"), QStringLiteral("http://a/new.pls")});
        EXPECT_EQ(sender.finish(), 1) << sender.output().toStdString();
        EXPECT_TRUE(sender.output().contains("special.dat")) << sender.output().toStdString();
        EXPECT_TRUE(isOddFileAsMade(specialsFile(box), kind));
        EXPECT_FALSE(QFileInfo::exists(specialsFile(box) + QStringLiteral(".lock")));
    }
}

namespace {
const QString kHandoffName = QStringLiteral("org.velquor.vozivur");
const QString kMediaPlayerName = QStringLiteral("org.mpris.MediaPlayer2.tunelark");

// Another program holding names of Tunelark's on the sandbox's bus (tests/support/BusSquatter.cpp).
class Squatter {
public:
    Squatter(const Sandbox& box, const QStringList& args)
    {
        process_.setProcessEnvironment(box.environment());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(TUNELARK_BUS_SQUATTER), args);
        ready_ = waitForLine("ready");
    }
    ~Squatter()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kDeadlineMs))
            process_.kill();
        process_.waitForFinished(kDeadlineMs);
    }
    bool isReady() const { return ready_; }
    bool release()
    {
        process_.write("release\n");
        return waitForLine("released");
    }

private:
    bool waitForLine(const QByteArray& line)
    {
        const QDeadlineTimer deadline(kDeadlineMs);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                if (process_.readLine().trimmed() == line)
                    return true;
            }
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }

    QProcess process_;
    bool ready_ = false;
};

// The test's own view of the bus.
class BusObserver {
public:
    explicit BusObserver(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("observer")))
    {
    }
    ~BusObserver() { QDBusConnection::disconnectFromBus(QStringLiteral("observer")); }
    QString ownerOf(const QString& name) const { return bus_.interface()->serviceOwner(name).value(); }
    bool waitForOwner(const QString& name, const QString& owner) const
    {
        const QDeadlineTimer deadline(kDeadlineMs);
        while (ownerOf(name) != owner) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }
    // CopyData(1) to whoever holds the hand-off's name, as any other program would send it.
    bool copyData() const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kHandoffName, QStringLiteral("/vozivur"), kHandoffName,
                                                           QStringLiteral("CopyData"));
        call << 1u;
        return bus_.call(call, QDBus::Block, kDeadlineMs).type() == QDBusMessage::ReplyMessage;
    }

private:
    QDBusConnection bus_;
};

// The unique bus name the running program noted in its instance lock.
QString notedUniqueName(const Sandbox& box)
{
    const QList<QByteArray> fields = readAll(box.runtime() + QStringLiteral("/tunelark.lock")).trimmed().split(' ');
    return fields.size() == 3 ? QString::fromLatin1(fields[2]) : QString();
}

int messagesNaming(const Sandbox& box, const QString& name)
{
    int count = 0;
    for (const QString& message : box.messages())
        count += message.contains(name) ? 1 : 0;
    return count;
}
} // namespace

TEST(ProgramProcess, SquattedNamesAreToldOnceTakenWhenFreeAndSendersReachTheProgramMeanwhile)
{
    for (const char* mode : {"--silent", "--answer"}) {
        SCOPED_TRACE(mode);
        PrivateSessionBus bus;
        ASSERT_TRUE(bus.isRunning());
        Sandbox box;
        box.busAddress = bus.address();
        Squatter squatter(box, {QLatin1String(mode), kHandoffName, kMediaPlayerName});
        ASSERT_TRUE(squatter.isReady());
        BusObserver observer(bus.address());
        const QString squatterName = observer.ownerOf(kHandoffName);

        Program program(box, {QStringLiteral("-nos")});
        ASSERT_TRUE(program.waitUntilLoaded());
        const QDeadlineTimer told(kDeadlineMs);
        while ((messagesNaming(box, kHandoffName) == 0 || messagesNaming(box, kMediaPlayerName) == 0) && !told.hasExpired())
            QThread::msleep(20);
        EXPECT_EQ(messagesNaming(box, kHandoffName), 1) << box.messages().join(u'|').toStdString();
        EXPECT_EQ(messagesNaming(box, kMediaPlayerName), 1) << box.messages().join(u'|').toStdString();
        const QString tunelark = notedUniqueName(box);
        ASSERT_FALSE(tunelark.isEmpty());
        EXPECT_NE(tunelark, squatterName);

        Sender sender(box, {QStringLiteral("--add-own"), QStringLiteral("Meanwhile"), QStringLiteral("http://a/m.pls")});
        EXPECT_EQ(sender.finish(), 0) << sender.output().toStdString();
        EXPECT_TRUE(sender.output().contains("rebuilt")) << sender.output().toStdString();
        EXPECT_EQ(box.traceEvents().count(QStringLiteral("specials-rebuilt")), 1);

        ASSERT_TRUE(squatter.release());
        EXPECT_TRUE(observer.waitForOwner(kHandoffName, tunelark));
        EXPECT_TRUE(observer.waitForOwner(kMediaPlayerName, tunelark));
        EXPECT_TRUE(observer.copyData());
        EXPECT_EQ(box.traceEvents().count(QStringLiteral("specials-rebuilt")), 2);
        EXPECT_EQ(program.endWith(SIGTERM), 0);
        EXPECT_EQ(box.messages().size(), 2) << "each name told of once";
    }
}

TEST(ProgramProcess, AProgramAnsweringForTheHandoffNameIsNotTakenForTunelark)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    Sandbox box;
    box.busAddress = bus.address();
    Squatter squatter(box, {QStringLiteral("--answer"), kHandoffName});
    ASSERT_TRUE(squatter.isReady());

    Sender add(box, {QStringLiteral("--add-own"), QStringLiteral("Later"), QStringLiteral("http://a/later.pls")});
    EXPECT_EQ(add.finish(), 0) << add.output().toStdString();
    EXPECT_TRUE(add.output().contains("not running")) << add.output().toStdString();
    EXPECT_TRUE(add.output().contains("it is not Tunelark")) << add.output().toStdString();
    EXPECT_TRUE(readAll(specialsFile(box)).contains("Later%#$http://a/later.pls"));
    Sender notify(box, {QStringLiteral("--notify-specials")});
    EXPECT_EQ(notify.finish(), 1) << notify.output().toStdString();
    EXPECT_TRUE(notify.output().contains("not running")) << notify.output().toStdString();
}

TEST(ProgramProcess, ImportedFavoritesReachTheRunningProgramAndTheFileKeepsThem)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    Sandbox box;
    box.busAddress = bus.address();
    const QString favorites = box.userFolder() + QStringLiteral("/data/favs.dat");
    writeFile(favorites, "Old%#$http://a/old.pls\r\n");
    Program program(box, {QStringLiteral("-nos")});
    ASSERT_TRUE(program.waitUntilLoaded());

    const QString in = box.path(QStringLiteral("in.xspf"));
    writeFile(in, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
                  "<trackList><track><location>http://a/new.pls</location><title>Neue Welle</title></track>"
                  "<track><location>file:///etc/hostname</location><title>Local</title></track>"
                  "<track><location>http://a/old.pls</location></track></trackList></playlist>\n");
    Sender import(box, {QStringLiteral("--import-favorites"), in});
    ASSERT_EQ(import.finish(), 0) << import.output().toStdString();
    EXPECT_TRUE(import.output().contains("imported 1 favorites; 1 already there; 1 not imported"))
        << import.output().toStdString();
    EXPECT_TRUE(import.output().contains("Tunelark shows them now.")) << import.output().toStdString();
    EXPECT_EQ(box.traceEvents().count(QStringLiteral("favorites-reread")), 1);

    const QString out = box.path(QStringLiteral("out.m3u"));
    Sender exported(box, {QStringLiteral("--export-favorites"), out});
    ASSERT_EQ(exported.finish(), 0) << exported.output().toStdString();
    EXPECT_EQ(readAll(out), "#EXTM3U\r\n#EXTINF:-1,Old\r\nhttp://a/old.pls\r\n#EXTINF:-1,Neue Welle\r\nhttp://a/new.pls\r\n");
    Sender unknown(box, {QStringLiteral("--export-favorites"), box.path(QStringLiteral("out.txt"))});
    EXPECT_EQ(unknown.finish(), 1);
    EXPECT_TRUE(unknown.output().contains(".m3u, .pls or .xspf")) << unknown.output().toStdString();

    EXPECT_EQ(program.endWith(SIGTERM), 0);
    EXPECT_EQ(readAll(favorites), "Old%#$http://a/old.pls\r\nNeue Welle%#$http://a/new.pls\r\n");

    // Not running: the file alone, and a file that is no playlist changes nothing.
    writeFile(box.path(QStringLiteral("junk.pls")), QByteArray("\x00\x01\x02\x03junk", 8));
    Sender junk(box, {QStringLiteral("--import-favorites"), box.path(QStringLiteral("junk.pls"))});
    EXPECT_EQ(junk.finish(), 1);
    EXPECT_TRUE(junk.output().contains("no M3U, PLS or XSPF playlist")) << junk.output().toStdString();
    Sender again(box, {QStringLiteral("--import-favorites"), out});
    EXPECT_EQ(again.finish(), 0) << again.output().toStdString();
    EXPECT_TRUE(again.output().contains("imported 0 favorites; 2 already there")) << again.output().toStdString();
    EXPECT_EQ(readAll(favorites), "Old%#$http://a/old.pls\r\nNeue Welle%#$http://a/new.pls\r\n");
}

TEST(ProgramProcess, MenuAndPlayerRequestsReachTheRunningProgramOrStartIt)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    const struct {
        QString argument;
        QString event;
    } requests[] = {{QStringLiteral("--menu"), QStringLiteral("menu-opened")},
                    {QStringLiteral("--player"), QStringLiteral("player-window-shown")}};

    // A program already running takes each request; no second one starts.
    Sandbox running;
    running.busAddress = bus.address();
    Program program(running, {QStringLiteral("-nos")});
    ASSERT_TRUE(program.waitUntilLoaded());
    for (const auto& request : requests) {
        Sender sender(running, {request.argument});
        EXPECT_EQ(sender.finish(), 0) << sender.output().toStdString();
        EXPECT_TRUE(program.waitFor(request.event)) << request.argument.toStdString();
    }
    EXPECT_EQ(running.traceEvents().count(QStringLiteral("main-form-loaded")), 1);
    EXPECT_EQ(program.endWith(SIGTERM), 0);

    // With none running, the program starts and then does it itself.
    for (const auto& request : requests) {
        PrivateSessionBus ownBus;
        Sandbox box;
        box.busAddress = ownBus.address();
        Program started(box, {request.argument});
        EXPECT_TRUE(started.waitUntilLoaded()) << request.argument.toStdString();
        EXPECT_TRUE(started.waitFor(request.event)) << request.argument.toStdString();
        EXPECT_EQ(started.endWith(SIGTERM), 0) << request.argument.toStdString();
    }
}
