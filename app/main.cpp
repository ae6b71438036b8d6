#include "app/StartRoutine.h"
#include "core/NestedLoops.h"
#include "handoff/SpecialsSender.h"
#include "handoff/WindowRequest.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QDBusConnection>

namespace {
// "--add-own" and "--notify-specials": a script talking to the running
// program. No window, no tray icon and no instance lock.
int runSender(int argc, char** argv, const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    return runSenderCommand(arguments, userFolderPath() + QStringLiteral("/data"), QDBusConnection::sessionBus());
}
} // namespace

int main(int argc, char** argv)
{
    // The command line as given, before Qt takes its own options out of it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (isSenderCommand(arguments))
        return runSender(argc, argv, arguments);

    // Before anything else: a second instance ends silently, touching nothing;
    // one asked for the menu or the player window asks the running one.
    if (!acquireInstanceLock()) {
        const WindowRequest request = windowRequestIn(arguments);
        if (request == WindowRequest::None)
            return 0;
        QCoreApplication app(argc, argv);
        return sendWindowRequest(request, QDBusConnection::sessionBus());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunelark"));
    QApplication::setQuitOnLastWindowClosed(false);

    StartRoutine start(arguments);
    start.run();
    if (start.isEnding()) {
        // Asked to end before the event loop began: the shutdown, if it
        // still waits for that loop, runs here.
        finishProgramEndNow();
        return 0;
    }
    return QApplication::exec();
}
