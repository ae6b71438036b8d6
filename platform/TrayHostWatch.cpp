#include "platform/TrayHostWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr int kFirstAnswerMs = 1000;

QDBusMessage hostQuestion()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    get.setAutoStartService(false);
    return get;
}

bool hostIn(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().first().value<QDBusVariant>().variant().toBool();
}
} // namespace

TrayHostWatch::TrayHostWatch(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus)
{
    if (!bus_.isConnected())
        return;
    auto* names = new QDBusServiceWatcher(kWatcher, bus_,
                                          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
                                          this);
    connect(names, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatch::ask);
    connect(names, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setHost(false); });
    for (const char* change : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus_.connect(kWatcher, kWatcherPath, kWatcher, QString::fromLatin1(change), this, SLOT(onHostSignal()));
    hasHost_ = hostIn(bus_.call(hostQuestion(), QDBus::Block, kFirstAnswerMs));
}

void TrayHostWatch::onHostSignal()
{
    ask();
}

void TrayHostWatch::ask()
{
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(hostQuestion()), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
        setHost(hostIn(answered->reply()));
        answered->deleteLater();
    });
}

void TrayHostWatch::setHost(bool hasHost)
{
    if (hasHost == hasHost_)
        return;
    hasHost_ = hasHost;
    emit hostChanged(hasHost_);
}
