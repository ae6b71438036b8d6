// bus_squatter [--answer | --silent] NAME...: another program that holds the
// given names on the session bus before Tunelark does. It serves the
// hand-off's CopyData at /vozivur: --answer replies at once as if it had
// done the work, --silent takes the call and never replies; without either
// it serves nothing. Prints "ready" once every name is its own, and lets the
// names go when its standard input closes or a line "release" arrives.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {
class Impostor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velquor.vozivur")
public:
    explicit Impostor(bool answer) : answer_(answer) {}

public Q_SLOTS:
    Q_SCRIPTABLE void CopyData(uint)
    {
        if (!answer_)
            setDelayedReply(true); // and no reply ever comes
    }

private:
    bool answer_;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList names = app.arguments().mid(1);
    const bool answer = names.removeAll(QStringLiteral("--answer")) > 0;
    const bool silent = names.removeAll(QStringLiteral("--silent")) > 0;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 2;
    Impostor impostor(answer);
    if ((answer || silent) && !bus.registerObject(QStringLiteral("/vozivur"), &impostor, QDBusConnection::ExportScriptableSlots))
        return 2;
    for (const QString& name : names) {
        if (bus.interface()->registerService(name).value() != QDBusConnectionInterface::ServiceRegistered)
            return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[64];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line);
        if (n <= 0 || QByteArray(line, int(n)).startsWith("release")) {
            for (const QString& name : names)
                bus.interface()->unregisterService(name);
            std::printf("released\n");
            std::fflush(stdout);
            if (n <= 0)
                app.quit();
        }
    });
    return app.exec();
}

#include "BusSquatter.moc"
