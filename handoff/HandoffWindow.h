#pragma once
// The hidden hand-off window "vozivur": other programs that changed the
// user's special.dat call CopyData(1) on it over the session bus, and the
// "Own" submenu is rebuilt from the file before their call returns; the
// calls that arrive together share one rebuild. CopyData(2) after a change
// of favs.dat shows the file's favorites before it returns. It is
// loaded early in the main form's load and unloaded first at shutdown;
// while it is not loaded, the program owns no name on the bus.

#include <QDBusContext>
#include <QDBusMessage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class BusNameClaim;
class Messages;
class QDBusConnection;
class SpecialsHost;
class WindowRequests;

class HandoffWindow : public QWidget, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velquor.vozivur")
public:
    // host rebuilds the submenu; userDataFolder holds the sender's special.dat.
    HandoffWindow(SpecialsHost& host, QString userDataFolder, QWidget* parent = nullptr);
    ~HandoffWindow() override;

    // Serves the window on the bus, asks for the program's name there and
    // notes the program's unique name in its instance lock for senders. When
    // another program holds the name, messages tells the user once and the
    // name is taken as soon as it is free. False without a bus: the program
    // runs on without hand-off.
    bool load(const QDBusConnection& bus, Messages& messages);
    // Leaves the bus: no call reaches the menus afterwards. Idempotent.
    void unload();
    bool isLoaded() const { return !busName_.isEmpty(); }

    // What a call does: code 1 rebuilds the submenu, code 2 has the favorites
    // re-read, code 3 written, every other code nothing.
    void handoffProc(unsigned code);

    // A rebuild once control is back in the event loop; every request made
    // until then shares it, and each one's done runs after it.
    void requestRebuild(std::function<void()> done);
    // Rebuilds so far (the program's trace).
    int rebuilds() const { return rebuilds_; }

    // Calls received, for the program's trace.
    int callsReceived() const { return calls_; }

    // The menu and player requests of "tunelark --menu" and "--player",
    // served beside the window while it is loaded.
    WindowRequests& windowRequests() { return *windowRequests_; }

public Q_SLOTS:
    // The bus method; its reply waits for the rebuild.
    Q_SCRIPTABLE void CopyData(uint code);

private:
    SpecialsHost& host_;
    QString userDataFolder_;
    QString busName_; // the connection served on; empty while not loaded
    std::unique_ptr<BusNameClaim> name_;
    WindowRequests* windowRequests_; // a child
    int calls_ = 0;
    int rebuilds_ = 0;
    bool rebuildDue_ = false;
    std::vector<std::function<void()>> waiting_; // requests for the due rebuild

    void rebuildForWaiting();
};
