#include "handoff/HandoffWindow.h"

#include "core/Trace.h"
#include "handoff/HandoffAddress.h"
#include "handoff/HandoffBus.h"
#include "handoff/SpecialsRebuild.h"
#include "handoff/WindowRequest.h"
#include "platform/BusNameClaim.h"
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

HandoffWindow::HandoffWindow(SpecialsHost& host, QString userDataFolder, QWidget* parent)
    : QWidget(parent), host_(host), userDataFolder_(std::move(userDataFolder)),
      windowRequests_(new WindowRequests(this))
{
    setObjectName(QStringLiteral("vivurezozu"));
    setWindowTitle(QStringLiteral("vozivur"));
}

HandoffWindow::~HandoffWindow()
{
    unload();
}

bool HandoffWindow::load(const QDBusConnection& bus, Messages& messages)
{
    if (isLoaded())
        return true;
    QDBusConnection connection(bus);
    if (!connection.isConnected())
        return false;
    if (!connection.registerObject(kHandoffPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    connection.registerObject(kWindowRequestPath, windowRequests_, QDBusConnection::ExportScriptableSlots);
    name_ = std::make_unique<BusNameClaim>(
        connection, kHandoffService,
        QStringLiteral("programs that hand stations to Tunelark by that name do not reach it yet "
                       "(\"tunelark --add-own\" does)"),
        messages);
    if (!name_->claim()) {
        name_.reset();
        connection.unregisterObject(kWindowRequestPath);
        connection.unregisterObject(kHandoffPath);
        return false;
    }
    busName_ = connection.name();
    recordInInstanceLock(handoffNote(connection));
    return true;
}

void HandoffWindow::unload()
{
    if (!isLoaded())
        return;
    // Calls already taken get their rebuild and reply: no sender waits in vain.
    if (rebuildDue_)
        rebuildForWaiting();
    recordInInstanceLock({}); // senders from now on find no program to call
    name_.reset();
    QDBusConnection(busName_).unregisterObject(kWindowRequestPath);
    QDBusConnection(busName_).unregisterObject(kHandoffPath);
    busName_.clear();
}

void HandoffWindow::handoffProc(unsigned code)
{
    if (code == kFavoritesChanged) {
        host_.rereadFavorites();
        traceEvent("favorites-reread");
        return;
    }
    if (code == kFavoritesWanted) {
        host_.saveFavorites();
        return;
    }
    if (code != kSpecialsChanged)
        return;
    ++rebuilds_;
    if (rebuildSpecialsFromUserFile(host_, userDataFolder_))
        traceEvent("specials-rebuilt");
}

void HandoffWindow::requestRebuild(std::function<void()> done)
{
    waiting_.push_back(std::move(done));
    if (rebuildDue_)
        return;
    rebuildDue_ = true;
    QTimer::singleShot(0, this, &HandoffWindow::rebuildForWaiting);
}

void HandoffWindow::rebuildForWaiting()
{
    rebuildDue_ = false;
    const std::vector<std::function<void()>> waiting = std::move(waiting_);
    waiting_.clear();
    // Each caller wrote the file before it called: one reading after the
    // last call shows what every one of them wrote.
    handoffProc(kSpecialsChanged);
    for (const std::function<void()>& done : waiting)
        done();
}

void HandoffWindow::CopyData(uint code)
{
    ++calls_;
    if (code != kSpecialsChanged || !calledFromDBus()) {
        handoffProc(code);
        return;
    }
    // A flood of calls would rebuild the submenu once for each: the reply
    // waits for the one rebuild the calls of this event-loop turn share.
    setDelayedReply(true);
    requestRebuild([connection = connection(), reply = message().createReply()]() mutable {
        connection.send(reply);
    });
}
