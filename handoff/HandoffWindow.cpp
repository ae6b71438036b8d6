#include "handoff/HandoffWindow.h"

#include "core/Trace.h"
#include "handoff/HandoffAddress.h"
#include "handoff/HandoffBus.h"
#include "handoff/SpecialsRebuild.h"
#include "platform/BusNameClaim.h"
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

HandoffWindow::HandoffWindow(SpecialsHost& host, QString userDataFolder, QWidget* parent)
    : QWidget(parent), host_(host), userDataFolder_(std::move(userDataFolder))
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
    name_ = std::make_unique<BusNameClaim>(
        connection, kHandoffService,
        QStringLiteral("programs that hand stations to Tunelark by that name do not reach it yet "
                       "(\"tunelark --add-own\" does)"),
        messages);
    if (!name_->claim()) {
        name_.reset();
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
    recordInInstanceLock({}); // senders from now on find no program to call
    name_.reset();
    QDBusConnection(busName_).unregisterObject(kHandoffPath);
    busName_.clear();
}

void HandoffWindow::handoffProc(unsigned code)
{
    ++calls_;
    if (code == kSpecialsChanged && rebuildSpecialsFromUserFile(host_, userDataFolder_))
        traceEvent("specials-rebuilt");
}

void HandoffWindow::CopyData(uint code)
{
    handoffProc(code);
}
