#include "platform/MessageBox.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QVariantMap>

#include <vector>

#include "core/Constants.h"
#include "core/PostToUi.h"
#include "core/Trace.h"
#include "platform/ModalDialog.h"

namespace {
// A desktop notification must not hold up the end of a session.
constexpr int kNotificationTimeoutMs = 300;

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The boxes open now, innermost last.
std::vector<QPointer<QMessageBox>> openBoxes;

void showBox(const QString& text, const QString& title, MessageIcon icon, bool final = false)
{
    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::Ok);
    openBoxes.emplace_back(&box);
    traceEvent("message-box-shown");
    if (final)
        box.exec(); // the end has been asked for: only this box still shows
    else
        execModal(box);
    std::erase_if(openBoxes, [&box](const QPointer<QMessageBox>& open) { return !open || open == &box; });
}

bool onUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}
} // namespace

void MessageBoxes::show(const QString& text, const QString& title, MessageIcon icon)
{
    if (!closed_ && QCoreApplication::instance())
        showBox(text, title, icon);
}

void MessageBoxes::closeAll()
{
    closed_ = true;
    for (const QPointer<QMessageBox>& open : openBoxes) {
        if (QMessageBox* box = open.data())
            box->done(QMessageBox::Ok);
    }
}

void MessageBoxes::showFinal(const QString& text, const QString& title, MessageIcon icon)
{
    if (QCoreApplication::instance())
        showBox(text, title, icon, true);
}

void MessageBoxes::tell(const QString& text, const QString& title)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QString::fromLatin1(kProductName) << 0u << QString() << title << text << QStringList()
           << QVariantMap() << -1;
    bus.call(notify, QDBus::Block, kNotificationTimeoutMs);
}

UiThreadMessages::UiThreadMessages(Messages& target) : target_(std::make_shared<Messages*>(&target)) {}

UiThreadMessages::~UiThreadMessages()
{
    *target_ = nullptr;
}

void UiThreadMessages::show(const QString& text, const QString& title, MessageIcon icon)
{
    if (!onUiThread()) {
        // Never wait here: the user-interface thread may be waiting for this
        // thread. Every message is shown there, in the order asked.
        postToUi([target = target_, text, title, icon] {
            if (Messages* messages = *target)
                messages->show(text, title, icon);
        });
        return;
    }
    if (Messages* messages = *target_)
        messages->show(text, title, icon);
}
