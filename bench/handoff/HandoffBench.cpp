// Round trip of a hand-off: CopyData(1) sent to the real running program
// over a private session bus, from the call to its reply, with a
// special.dat of 500 entries (the reply waits for the rebuild of "Own").
#include "handoff/HandoffBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <csignal>
#include <vector>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray specialsOf(int entries)
{
    QByteArray file;
    for (int i = 0; i < entries; ++i)
        file += "Own station " + QByteArray::number(i) + " - a title of a usual length%#$http://127.0.0.1:1/own/"
                + QByteArray::number(i) + ".pls\r\n";
    return file;
}

// A private bus and the program on it, loaded and owning its name.
class RunningProgram {
public:
    RunningProgram()
    {
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted() || !bus_.waitForReadyRead())
            return;
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();

        const QString home = root_.filePath(QStringLiteral("home"));
        const QString runtime = root_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString user = home + QStringLiteral("/.config/velquor/vek");
        writeFile(user + QStringLiteral("/settings.cfg"), "#config\r\nshowsplash=0\r\nlanguage=0\r\n");
        writeFile(user + QStringLiteral("/data/special.dat"), specialsOf(500));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("TUNELARK_MESSAGE_LOG"), root_.filePath(QStringLiteral("messages.log")));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(qEnvironmentVariable("TUNELARK_BIN_DIR", QStringLiteral(TUNELARK_BIN_DIR_DEFAULT))
                           + QStringLiteral("/tunelark"),
                       {QStringLiteral("-nos")});
    }
    ~RunningProgram()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
        for (QProcess* p : {&program_, &bus_}) {
            ::kill(pid_t(p->processId()), SIGTERM);
            p->waitForFinished(10000);
        }
    }

    // The connection to call from, once the program owns its name.
    bool connect(QDBusConnection* out)
    {
        if (address_.isEmpty())
            return false;
        *out = QDBusConnection::connectToBus(address_, QStringLiteral("bench"));
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && program_.state() != QProcess::NotRunning) {
            if (out->interface()->isServiceRegistered(kHandoffService).value())
                return true;
            QThread::msleep(10);
        }
        return false;
    }

private:
    QTemporaryDir root_;
    QProcess bus_;
    QProcess program_;
    QString address_;
};

// The call CopyData(1); the bus connection needs an application object.
QDBusMessage copyDataCall()
{
    static int argc = 1;
    static char name[] = "tunelark_handoff_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QDBusMessage call = QDBusMessage::createMethodCall(kHandoffService, kHandoffPath, kHandoffInterface, kHandoffMethod);
    call << kSpecialsChanged;
    return call;
}

void BM_CopyDataRoundTrip500(benchmark::State& state)
{
    const QDBusMessage call = copyDataCall();
    RunningProgram running;
    QDBusConnection bus{QString()};
    if (!running.connect(&bus)) {
        state.SkipWithError("the program did not come up on the private bus");
        return;
    }
    for (auto _ : state) {
        const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            state.SkipWithError(qPrintable(reply.errorMessage()));
            break;
        }
    }
}

// A flood: 10,000 calls sent at once, until the last has its reply (the
// user-interface thread is busy with them that long).
void BM_CopyDataFlood10000(benchmark::State& state)
{
    const QDBusMessage call = copyDataCall();
    RunningProgram running;
    QDBusConnection bus{QString()};
    if (!running.connect(&bus)) {
        state.SkipWithError("the program did not come up on the private bus");
        return;
    }
    for (auto _ : state) {
        std::vector<QDBusPendingCall> calls;
        calls.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            calls.push_back(bus.asyncCall(call, 60000));
        for (QDBusPendingCall& c : calls)
            c.waitForFinished();
        if (calls.back().isError()) {
            state.SkipWithError(qPrintable(calls.back().error().message()));
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_CopyDataFlood10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CopyDataRoundTrip500)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
