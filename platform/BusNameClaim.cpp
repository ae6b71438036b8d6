#include "platform/BusNameClaim.h"

#include "core/Constants.h"
#include "core/PostToUi.h"
#include "core/Trace.h"
#include "platform/MessageBox.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QPointer>

namespace {
const QString kDaemonService = QStringLiteral("org.freedesktop.DBus");
const QString kDaemonPath = QStringLiteral("/org/freedesktop/DBus");
const QString kDaemonInterface = QStringLiteral("org.freedesktop.DBus");
} // namespace

BusNameClaim::BusNameClaim(const QDBusConnection& bus, QString name, QString consequence, Messages& messages,
                           QObject* parent)
    : QObject(parent), bus_(bus), name_(std::move(name)), consequence_(std::move(consequence)), messages_(messages)
{
}

BusNameClaim::~BusNameClaim()
{
    release();
}

bool BusNameClaim::watch(const char* member, const char* slot)
{
    return bus_.connect(kDaemonService, kDaemonPath, kDaemonInterface, QLatin1String(member), this, slot);
}

bool BusNameClaim::claim()
{
    if (claimed_)
        return true;
    QDBusConnectionInterface* daemon = bus_.isConnected() ? bus_.interface() : nullptr;
    if (!daemon)
        return false;
    // Watched before the request: the name may come at once after it.
    watch("NameAcquired", SLOT(onNameAcquired(QString)));
    watch("NameLost", SLOT(onNameLost(QString)));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        daemon->registerService(name_, QDBusConnectionInterface::QueueService,
                                QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceNotRegistered)
        return false;
    claimed_ = true;
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered)
        owned_ = true;
    else
        tellHeldByOther();
    return true;
}

void BusNameClaim::release()
{
    if (!claimed_)
        return;
    claimed_ = false;
    owned_ = false;
    bus_.disconnect(kDaemonService, kDaemonPath, kDaemonInterface, QStringLiteral("NameAcquired"), this,
                    SLOT(onNameAcquired(QString)));
    bus_.disconnect(kDaemonService, kDaemonPath, kDaemonInterface, QStringLiteral("NameLost"), this,
                    SLOT(onNameLost(QString)));
    if (QDBusConnectionInterface* daemon = bus_.isConnected() ? bus_.interface() : nullptr)
        daemon->unregisterService(name_);
}

void BusNameClaim::onNameAcquired(const QString& name)
{
    if (name != name_ || !claimed_ || owned_)
        return;
    owned_ = true;
    traceEvent("bus-name-acquired");
    emit acquired();
}

void BusNameClaim::onNameLost(const QString& name)
{
    if (name == name_)
        owned_ = false;
}

void BusNameClaim::tellHeldByOther()
{
    traceEvent("bus-name-queued");
    const QString text = QStringLiteral("Another program holds the name %1 on the session bus: %2.\n"
                                        "Tunelark takes the name over as soon as that program lets it go.")
                             .arg(name_, consequence_);
    // After the caller's step: a box must not hold up the start.
    postToUi([guard = QPointer<BusNameClaim>(this), messages = &messages_, text] {
        if (!guard.isNull())
            messages->show(text, QString::fromLatin1(kMessageTitle), MessageIcon::Information);
    });
}
