#include "handoff/HandoffWindow.h"

#include "handoff/HandoffBus.h"
#include "handoff/SpecialsRebuild.h"
#include "core/Trace.h"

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

bool HandoffWindow::load(const QDBusConnection& bus)
{
    if (isLoaded())
        return true;
    QDBusConnection connection(bus);
    if (!connection.isConnected())
        return false;
    if (!connection.registerObject(kHandoffPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!connection.registerService(kHandoffService)) {
        connection.unregisterObject(kHandoffPath);
        return false;
    }
    busName_ = connection.name();
    return true;
}

void HandoffWindow::unload()
{
    if (!isLoaded())
        return;
    QDBusConnection connection(busName_);
    connection.unregisterService(kHandoffService);
    connection.unregisterObject(kHandoffPath);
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
