// The yardstick of the idle-memory benchmark: the least a Qt 6 tray program
// with the same menus holds. A tray icon, a menu with a submenu of N station
// items (argument 1, default 2000), nothing else. Prints "ready" once the
// icon is shown and the menu filled; ends on SIGTERM.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int wakeFds[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[0], &byte, 1);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeFds);
    QSocketNotifier notifier(wakeFds[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);

    QMenu menu;
    QMenu* genres = menu.addMenu(QStringLiteral("Genres"));
    QMenu* stations = genres->addMenu(QStringLiteral("Top 25 Streams"));
    for (int i = 0; i < count; ++i) {
        QAction* station = stations->addAction(QStringLiteral("Station %1").arg(i));
        station->setData(QStringLiteral("http://127.0.0.1:9/%1.pls").arg(i));
    }
    stations->addSeparator();
    stations->addAction(QStringLiteral("Reload"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"), &app, &QCoreApplication::quit);

    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("Bare tray"));
    QObject::connect(&tray, &QSystemTrayIcon::activated, &menu, [&menu] { menu.popup(QCursor::pos()); });
    tray.show();

    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
