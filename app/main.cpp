#include "app/StartRoutine.h"
#include "platform/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before anything else: a second instance ends silently, touching nothing.
    if (!acquireInstanceLock())
        return 0;

    // The command line as given, before Qt takes its own options out of it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunelark"));
    QApplication::setQuitOnLastWindowClosed(false);

    StartRoutine start(arguments);
    start.run();
    if (start.isEnding())
        return 0;
    return QApplication::exec();
}
