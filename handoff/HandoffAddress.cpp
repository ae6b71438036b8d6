#include "handoff/HandoffAddress.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace {
const QByteArray kNoteWord = QByteArrayLiteral("handoff");

// The bus's own id: a unique name of one bus means nothing on another.
QString busId(const QDBusConnection& bus)
{
    QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon)
        return {};
    const QDBusReply<QString> id = daemon->call(QStringLiteral("GetId"));
    return id.isValid() ? id.value() : QString();
}
} // namespace

QByteArray handoffNote(const QDBusConnection& bus)
{
    const QString id = busId(bus);
    const QString unique = bus.baseService();
    if (id.isEmpty() || unique.isEmpty())
        return {};
    return kNoteWord + ' ' + id.toLatin1() + ' ' + unique.toLatin1() + '\n';
}

QString handoffNameIn(const QByteArray& note, const QDBusConnection& bus)
{
    const QList<QByteArray> fields = note.trimmed().split(' ');
    if (fields.size() != 3 || fields[0] != kNoteWord || !fields[2].startsWith(':'))
        return {};
    if (QString::fromLatin1(fields[1]) != busId(bus))
        return {};
    return QString::fromLatin1(fields[2]);
}
