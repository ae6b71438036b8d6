#pragma once
// "tunelark --menu" (for a keyboard shortcut) and "tunelark --player": the
// whole tray menu at the pointer, or the player window, in the running
// program. The request reaches it over the hand-off's bus connection (the
// unique name in its instance lock, as the sender commands find it); with no
// program running, the program starts and then does it itself.

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusConnection;

enum class WindowRequest { None, Menu, Player };

// The request of a command line that is exactly "--menu" or "--player".
WindowRequest windowRequestIn(const QStringList& arguments);

// Where the running program takes the requests, beside the hand-off window.
inline const QString kWindowRequestPath = QStringLiteral("/vozivur/windows");
inline const QString kWindowRequestInterface = QStringLiteral("org.velquor.vozivur.Windows");

// The receiving side: its methods answer at once and the menu or window
// follows once the call is done with (a menu runs a loop of its own).
class WindowRequests : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velquor.vozivur.Windows")
public:
    using QObject::QObject;

public Q_SLOTS:
    Q_SCRIPTABLE void OpenMenu();
    Q_SCRIPTABLE void ShowPlayer();

signals:
    void menuRequested();
    void playerRequested();
};

// Sends request to the running program (waiting a while for one that is
// still starting), prints one line on failure and returns the exit code:
// 0 done, 1 failed. Needs a QCoreApplication.
int sendWindowRequest(WindowRequest request, const QDBusConnection& bus);
