// The tray on a desktop without an XEmbed tray: the real program on Xvfb and
// a private session bus with a StatusNotifierWatcher and a registered host.
// Its item registers, and the host's Activate and ContextMenu open the menus
// that the left and right button settings name, where the host clicked. A
// station clicked in that menu, ended by a signal while it waits.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <csignal>
#include <optional>
#include <vector>

#include "tests/support/PrivateSessionBus.h"

namespace {
constexpr int kDeadlineMs = 15000;
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

bool waitUntil(const std::function<bool()>& done, int ms = kDeadlineMs)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return done();
}

// A helper process that the test stops at its end.
class Helper {
public:
    Helper(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    {
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(program, args);
        process_.waitForStarted(kDeadlineMs);
    }
    ~Helper()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(kDeadlineMs))
            process_.kill();
        process_.waitForFinished(kDeadlineMs);
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

// The menus on the screen: visible windows of the program taller than a pixel.
struct Popup {
    int x = 0;
    int y = 0;
    int height = 0;
};

class Screen {
public:
    explicit Screen(QProcessEnvironment env) : env_(std::move(env)) {}

    QString xdotool(const QStringList& args) const
    {
        QProcess tool;
        tool.setProcessEnvironment(env_);
        tool.start(QStringLiteral("xdotool"), args);
        tool.waitForFinished(kDeadlineMs);
        return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
    }

    std::vector<Popup> popups() const
    {
        std::vector<Popup> shown;
        const QStringList windows = xdotool({"search", "--onlyvisible", "--class", "tunelark"}).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& window : windows) {
            Popup popup;
            int width = 0;
            for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split(u'\n')) {
                const QString value = line.section(u'=', 1);
                if (line.startsWith(u"X="))
                    popup.x = value.toInt();
                else if (line.startsWith(u"Y="))
                    popup.y = value.toInt();
                else if (line.startsWith(u"HEIGHT="))
                    popup.height = value.toInt();
                else if (line.startsWith(u"WIDTH="))
                    width = value.toInt();
            }
            if (width > 1 && popup.height > 1)
                shown.push_back(popup);
        }
        return shown;
    }

private:
    QProcessEnvironment env_;
};

bool haveTools()
{
    for (const char* tool : {"Xvfb", "xdotool", "dbus-daemon", "status-notifier-watcher"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

// Xvfb, the bus with its watcher and host, and the program's HOME.
class StatusNotifierDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveTools())
            GTEST_SKIP() << "needs Xvfb, xdotool, dbus-daemon and status-notifier-watcher";
        ASSERT_TRUE(bus.isRunning());
        env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());

        xvfb = std::make_unique<Helper>(QStringLiteral("Xvfb"),
                                        QStringList{"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, env);
        ASSERT_TRUE(waitUntil([&] { return xvfb->process().canReadLine(); }));
        env.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(xvfb->process().readLine()).trimmed());

        host = QDBusConnection::connectToBus(bus.address(), QStringLiteral("tray-host"));
        ASSERT_TRUE(host.isConnected());
        watcher = std::make_unique<Helper>(QStringLiteral("status-notifier-watcher"), QStringList{}, env);
        ASSERT_TRUE(waitUntil([&] { return host.interface()->isServiceRegistered(kWatcher).value(); }));
        const QString hostName = QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(host.registerService(hostName));
        // The watcher takes its name before it serves its methods: asked too
        // early it answers with an error.
        QDBusMessage registered;
        ASSERT_TRUE(waitUntil([&] {
            registered = host.call(QDBusMessage::createMethodCall(kWatcher, kWatcherPath, kWatcher,
                                                                  QStringLiteral("RegisterStatusNotifierHost"))
                                   << hostName);
            return registered.type() == QDBusMessage::ReplyMessage;
        })) << registered.errorMessage().toStdString();
        ASSERT_TRUE(watcherProperty(QStringLiteral("IsStatusNotifierHostRegistered")).toBool());
    }

    void TearDown() override
    {
        program.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("tray-host"));
    }

    QVariant watcherProperty(const QString& name)
    {
        const QDBusMessage reply = host.call(QDBusMessage::createMethodCall(
            kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"))
            << kWatcher << name);
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
    }

    // Starts the program with these mouse settings; true once its item is registered.
    bool startProgram(int leftmouse, int rightmouse)
    {
        program.reset();
        home = std::make_unique<QTemporaryDir>();
        const QString user = home->filePath(QStringLiteral("home/.config/velquor/vek"));
        QDir().mkpath(user);
        QDir().mkpath(home->filePath(QStringLiteral("runtime")));
        QFile::setPermissions(home->filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile settings(user + QStringLiteral("/settings.cfg"));
        if (!settings.open(QIODevice::WriteOnly))
            return false;
        settings.write(QStringLiteral("language=0\r\nshowsplash=0\r\nleftmouse=%1\r\nrightmouse=%2\r\n")
                           .arg(leftmouse)
                           .arg(rightmouse)
                           .toLatin1()
                       + extraSettings);
        settings.close();
        for (const auto& [name, bytes] : userFiles) {
            QFile own(user + u'/' + name);
            if (!own.open(QIODevice::WriteOnly) || own.write(bytes) != bytes.size())
                return false;
        }
        for (const auto& [name, bytes] : dataFiles) {
            QDir().mkpath(user + QStringLiteral("/data"));
            QFile data(user + QStringLiteral("/data/") + name);
            if (!data.open(QIODevice::WriteOnly) || data.write(bytes) != bytes.size())
                return false;
        }

        QProcessEnvironment run = env;
        run.insert(QStringLiteral("HOME"), home->filePath(QStringLiteral("home")));
        run.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->filePath(QStringLiteral("runtime")));
        run.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.insert(QStringLiteral("TUNELARK_TRACE"), tracePath());
        const QStringList before = watcherProperty(QStringLiteral("RegisteredStatusNotifierItems")).toStringList();
        program = std::make_unique<Helper>(QStringLiteral(TUNELARK_BIN_DIR_DEFAULT "/tunelark"), QStringList{"-nos"}, run);
        return waitUntil([&] {
            const QStringList items = watcherProperty(QStringLiteral("RegisteredStatusNotifierItems")).toStringList();
            for (const QString& entry : items) {
                if (!before.contains(entry)) {
                    item = entry;
                    return true;
                }
            }
            return false;
        });
    }

    // A method of the item, as the host calls it; true once it answered.
    bool callItem(const QString& method, int x, int y)
    {
        const QString service = item.section(u'/', 0, 0);
        const QString path = item.contains(u'/') ? u'/' + item.section(u'/', 1) : QStringLiteral("/StatusNotifierItem");
        return host.call(QDBusMessage::createMethodCall(service, path, kItemInterface, method) << x << y).type()
               == QDBusMessage::ReplyMessage;
    }

    // The media player's PlaybackStatus on the bus.
    QString playbackStatus()
    {
        const QDBusMessage reply = host.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.mpris.MediaPlayer2.tunelark"), QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"))
            << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("PlaybackStatus"));
        return reply.arguments().isEmpty() ? QString() : reply.arguments().first().value<QDBusVariant>().variant().toString();
    }

    // The host's click at (x, y): the pointer is there, then the item's method
    // is called. Returns the menu that opened, or nothing. The host's call
    // is answered while the menu is still open.
    std::optional<Popup> click(const QString& method, int x, int y)
    {
        Screen screen(env);
        screen.xdotool({"mousemove", QString::number(x), QString::number(y)});
        const QString service = item.section(u'/', 0, 0);
        const QString path = item.contains(u'/') ? u'/' + item.section(u'/', 1) : QStringLiteral("/StatusNotifierItem");
        QDBusPendingCall call = host.asyncCall(QDBusMessage::createMethodCall(service, path, kItemInterface, method) << x << y);
        std::optional<Popup> shown;
        waitUntil([&] {
            const std::vector<Popup> popups = screen.popups();
            if (popups.size() == 1)
                shown = popups.front();
            return shown.has_value();
        }, expectNothing ? 1500 : kDeadlineMs);
        EXPECT_TRUE(waitUntil([&] { return call.isFinished(); }, 5000)) << "the host still waits for " << method.toStdString();
        EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
        screen.xdotool({"key", "Escape"});
        EXPECT_TRUE(waitUntil([&] { return screen.popups().empty(); }));
        return shown;
    }

    QString userFolder() const { return home->filePath(QStringLiteral("home/.config/velquor/vek")); }
    QString tracePath() const { return home->filePath(QStringLiteral("trace.log")); }
    bool traced(const char* event) const
    {
        QFile trace(tracePath());
        return trace.open(QIODevice::ReadOnly) && ('\n' + trace.readAll()).contains('\n' + QByteArray(event) + ' ');
    }

    PrivateSessionBus bus;
    QProcessEnvironment env;
    // Written by startProgram: more settings lines, and files of the data folder.
    QByteArray extraSettings;
    std::vector<std::pair<QString, QByteArray>> dataFiles;
    std::vector<std::pair<QString, QByteArray>> userFiles; // in the user folder itself
    QDBusConnection host{QStringLiteral("unconnected")};
    std::unique_ptr<Helper> xvfb;
    std::unique_ptr<Helper> watcher;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<Helper> program;
    QString item;
    bool expectNothing = false;
};
} // namespace

TEST_F(StatusNotifierDesktop, ItemRegistersAndOpensTheMenusTheButtonsName)
{
    // Left button: the main menu; right button: the genres.
    ASSERT_TRUE(startProgram(0, 1));
    const std::optional<Popup> mainMenu = click(QStringLiteral("Activate"), 400, 300);
    const std::optional<Popup> genreMenu = click(QStringLiteral("ContextMenu"), 250, 120);
    ASSERT_TRUE(mainMenu && genreMenu);
    EXPECT_EQ(std::pair(mainMenu->x, mainMenu->y), std::pair(400, 300));
    EXPECT_EQ(std::pair(genreMenu->x, genreMenu->y), std::pair(250, 120));

    // Left button: the player menu; right button: nothing.
    ASSERT_TRUE(startProgram(2, 3));
    const std::optional<Popup> playerMenu = click(QStringLiteral("Activate"), 600, 200);
    ASSERT_TRUE(playerMenu);
    EXPECT_EQ(std::pair(playerMenu->x, playerMenu->y), std::pair(600, 200));
    expectNothing = true;
    EXPECT_FALSE(click(QStringLiteral("ContextMenu"), 300, 300).has_value());

    // Three different menus.
    EXPECT_NE(mainMenu->height, genreMenu->height);
    EXPECT_NE(mainMenu->height, playerMenu->height);
    EXPECT_NE(genreMenu->height, playerMenu->height);
}

TEST_F(StatusNotifierDesktop, SignalWhileAStationWaitsEndsCleanly)
{
    // A server that takes the playlist request and never answers, and an
    // address where nobody listens (its station shows an error box).
    QTcpServer holding;
    ASSERT_TRUE(holding.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    struct Case { const char* what; quint16 port; const char* waitingFor; };
    for (const Case& c : {Case{"download", holding.serverPort(), nullptr},
                          Case{"error box", deadPort, "message-box-shown"}}) {
        SCOPED_TRACE(c.what);
        // Only the first genre shows, with the one station.
        extraSettings = "genre=1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\nvolume=4321\r\n";
        dataFiles = {{QStringLiteral("TopTen.dat"), QStringLiteral("Held%#$http://127.0.0.1:%1/held.pls\r\n")
                                                        .arg(c.port)
                                                        .toLatin1()}};
        ASSERT_TRUE(startProgram(1, 0)); // the left button opens the genres
        Screen screen(env);
        screen.xdotool({"mousemove", "300", "300"});
        const QString service = item.section(u'/', 0, 0);
        const QString path = item.contains(u'/') ? u'/' + item.section(u'/', 1) : QStringLiteral("/StatusNotifierItem");
        host.asyncCall(QDBusMessage::createMethodCall(service, path, kItemInterface, QStringLiteral("Activate"))
                       << 300 << 300);
        ASSERT_TRUE(waitUntil([&] { return screen.popups().size() == 1; }));
        screen.xdotool({"key", "Down", "Right"}); // the genre's first item: the station
        ASSERT_TRUE(waitUntil([&] { return screen.popups().size() == 2; }));
        screen.xdotool({"key", "Return"});
        const auto waiting = [&] { return c.waitingFor ? traced(c.waitingFor) : holding.hasPendingConnections(); };
        ASSERT_TRUE(waitUntil(waiting));

        QProcess& process = program->process();
        ::kill(pid_t(process.processId()), SIGTERM);
        ASSERT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        QFile settings(userFolder() + QStringLiteral("/settings.cfg"));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        const QByteArray written = settings.readAll();
        EXPECT_TRUE(written.startsWith("#config")) << "settings.cfg was written at the end";
        EXPECT_TRUE(written.contains("\r\nvolume=4321\r\n"));
        EXPECT_TRUE(written.contains("\r\nleftmouse=1\r\n"));
        if (!c.waitingFor) {
            EXPECT_FALSE(traced("message-box-shown")) << "nothing is reported after the end began";
        }
        while (QTcpSocket* connection = holding.nextPendingConnection())
            delete connection;
    }
}

TEST_F(StatusNotifierDesktop, TheHostsSecondaryActivationPlaysAndStops)
{
    // The last run's playlist names a server that takes the stream's request
    // and sends nothing: the start stays under way, which counts as playing.
    QTcpServer holding;
    ASSERT_TRUE(holding.listen(QHostAddress::LocalHost));
    extraSettings = "player=2\r\n";
    userFiles = {{QStringLiteral("tmpdata.m3u"),
                  QStringLiteral("http://127.0.0.1:%1/stream\r\n").arg(holding.serverPort()).toLatin1()}};
    ASSERT_TRUE(startProgram(0, 0));
    ASSERT_TRUE(waitUntil([&] { return playbackStatus() == u"Stopped"; }));
    ASSERT_TRUE(callItem(QStringLiteral("SecondaryActivate"), 300, 300));
    EXPECT_TRUE(waitUntil([&] { return playbackStatus() == u"Playing"; }));
    ASSERT_TRUE(callItem(QStringLiteral("SecondaryActivate"), 300, 300));
    EXPECT_TRUE(waitUntil([&] { return playbackStatus() == u"Stopped"; }));
    while (QTcpSocket* connection = holding.nextPendingConnection())
        delete connection;
}
