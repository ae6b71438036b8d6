#include "desktop/DesktopNotification.h"

#include "core/Constants.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kServerDefaultTimeout = -1;
} // namespace

QDBusMessage desktopNotification(quint32 replacesId, const QString& summary, const QString& body)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    notify << QString::fromLatin1(kProductName) << replacesId << QStringLiteral("tunelark") << summary << body
           << QStringList{} << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("tunelark")}}
           << kServerDefaultTimeout;
    return notify;
}

void sendDesktopNotification(const QDBusConnection& bus, const QString& summary, const QString& body)
{
    if (bus.isConnected())
        bus.asyncCall(desktopNotification(0, summary, body));
}
