#include "desktop/TitleNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "desktop/DesktopNotification.h"
#include "core/PlayerStatus.h"

TitleNotifier::TitleNotifier(PlayerStatus& status, const QDBusConnection& bus, bool enabled, QObject* parent)
    : QObject(parent), status_(status), bus_(bus), enabled_(enabled), lastTitle_(status.title())
{
    connect(&status_, &PlayerStatus::changed, this, &TitleNotifier::onStatusChanged);
}

void TitleNotifier::onStatusChanged()
{
    const QString title = status_.title();
    if (title == lastTitle_)
        return;
    lastTitle_ = title;
    if (!enabled_ || title.isEmpty() || !status_.isPlaying() || status_.isPlayerWindowVisible())
        return;
    if (waitingForId_) {
        sendWhenAnswered_ = true;
        return;
    }
    send();
}

void TitleNotifier::send()
{
    waitingForId_ = true;
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(desktopNotification(shownId_, lastTitle_, status_.stationName())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<quint32> reply = *call;
        onAnswered(reply.isValid() ? reply.value() : 0, reply.isValid());
        call->deleteLater();
    });
}

void TitleNotifier::onAnswered(quint32 id, bool ok)
{
    waitingForId_ = false;
    if (ok)
        shownId_ = id;
    if (!sendWhenAnswered_)
        return;
    sendWhenAnswered_ = false;
    // The title that came meanwhile, if it is still one to show.
    if (!lastTitle_.isEmpty() && status_.isPlaying() && !status_.isPlayerWindowVisible())
        send();
}
