#pragma once
// One desktop notification (org.freedesktop.Notifications) from Tunelark:
// the call that shows it, replacing the one of replacesId (0: none). The
// title notifications and the word about a missing tray share it.

#include <QDBusMessage>
#include <QString>

class QDBusConnection;

QDBusMessage desktopNotification(quint32 replacesId, const QString& summary, const QString& body);

// Shows a notification and forgets it; nothing is told without a server.
void sendDesktopNotification(const QDBusConnection& bus, const QString& summary, const QString& body);
