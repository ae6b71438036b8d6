// Start-up time of the real program: from the moment it is started until
// its trace reports the tray icon added (or, where the main form does not
// trace that, the end of the main form's load), with "-nos" and twenty
// cached genres of 100 stations each.
//
// Uses TUNELARK_TRACE (see app/Trace.h): the trace line's CLOCK_MONOTONIC
// figure minus the moment of the start gives the time exactly, without
// polling delays. The display is whatever QT_QPA_PLATFORM and DISPLAY say
// (offscreen when unset; bench/app/startup-xvfb runs it with a tray host).
#include "core/GenreTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <csignal>
#include <ctime>

namespace {

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A user folder that is not a first start, with every genre cached.
void fillUserFolder(const QString& userFolder)
{
    writeFile(userFolder + QStringLiteral("/settings.cfg"), "#config for tunelark 1.0.68+\r\n#do not edit\r\n\r\n"
                                                            "showsplash=0\r\nlanguage=0\r\n");
    for (const char* key : genreKeys) {
        QByteArray cache;
        for (int i = 0; i < 100; ++i)
            cache += "Station " + QByteArray::number(i) + " of " + key + " - the best music all day long"
                     + "%#$http://127.0.0.1:1/pls/" + key + '/' + QByteArray::number(i) + ".pls\r\n";
        writeFile(userFolder + QStringLiteral("/data/") + QString::fromLatin1(key) + QStringLiteral(".dat"), cache);
    }
}

// The monotonic time of the event in the trace, or 0 when it is not there.
double traceTime(const QString& trace, const QByteArray& event)
{
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == event)
            return fields[2].toDouble();
    }
    return 0;
}

void BM_StartupToTrayIcon(benchmark::State& state)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QString trace = root.filePath(QStringLiteral("trace.log"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fillUserFolder(home + QStringLiteral("/.config/velquor/vek"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TUNELARK_MESSAGE_LOG"), root.filePath(QStringLiteral("messages.log")));
    env.insert(QStringLiteral("TUNELARK_TRACE"), trace);
    const QString program = qEnvironmentVariable("TUNELARK_BIN_DIR", QStringLiteral(TUNELARK_BIN_DIR_DEFAULT))
        + QStringLiteral("/tunelark");

    for (auto _ : state) {
        QFile::remove(trace);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double started = monotonicMs();
        process.start(program, {QStringLiteral("-nos")});

        double reached = 0;
        const QDeadlineTimer deadline(20000);
        while (reached == 0 && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            QThread::usleep(500);
            reached = traceTime(trace, "tray-icon-added");
            if (reached == 0)
                reached = traceTime(trace, "main-form-loaded");
        }
        ::kill(pid_t(process.processId()), SIGTERM);
        process.waitForFinished(20000);
        if (reached == 0) {
            state.SkipWithError("the program did not report its start");
            break;
        }
        state.SetIterationTime((reached - started) / 1000.0);
    }
}

} // namespace

BENCHMARK(BM_StartupToTrayIcon)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
