#include "platform/TrayIcon.h"

#include "core/NestedLoops.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {
// Qt's window for a tray icon embedded by XEmbed; it reports a press as the activation.
bool isEmbeddedIconWindow(const QObject* object)
{
    return object->isWidgetType() && qstrcmp(object->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

// The focus still lies with a window that is no longer shown: the desktop
// has taken it away, and the application learns so a moment later.
bool focusLeavingClosedWindow()
{
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && !focus->isVisible();
}
} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent)
{
    focusSettle_.setSingleShot(true);
    focusSettle_.setInterval(kFocusSettleMs);
    connect(&focusSettle_, &QTimer::timeout, this, &TrayIcon::reportWaiting);
}

TrayIcon::~TrayIcon()
{
    if (tray_ && qApp)
        qApp->removeEventFilter(this);
    delete tray_;
}

QString TrayIcon::recordTooltip(const QString& text)
{
    return text.size() >= kTooltipWidth ? text.left(kTooltipWidth - 1) : text;
}

int TrayIcon::messageIdFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return kLeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        // The second release of a double click.
        return kLeftButtonUp;
    case QSystemTrayIcon::Context:
        return kRightButtonUp;
    default:
        return 0;
    }
}

int TrayIcon::releaseMessageIdFor(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kLeftButtonUp;
    case Qt::RightButton:
        return kRightButtonUp;
    default:
        return 0;
    }
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    if (!isEmbeddedIconWindow(watched))
        return false;
    if (type == QEvent::MouseButtonRelease) {
        // Reported after the event is done with, so the menu's own loop
        // does not run inside the window's mouse handling.
        const int id = releaseMessageIdFor(static_cast<QMouseEvent*>(event)->button());
        if (id != 0)
            report(id);
    }
    return true; // presses (a double click's second one too) open nothing
}

void TrayIcon::apply(int action, const QIcon& icon, const QString& tooltip)
{
    icon_ = icon;
    tooltip_ = recordTooltip(tooltip);
    switch (action) {
    case Add:
        if (!tray_) {
            tray_ = new QSystemTrayIcon;
            // Queued: a StatusNotifierItem host gets its answer to Activate at
            // once, not when the menu that the click opens has closed.
            connect(tray_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated, Qt::QueuedConnection);
            // The embedded window may be made, and made anew, whenever a tray host appears.
            if (qApp)
                qApp->installEventFilter(this);
        }
        tray_->setIcon(icon_);
        tray_->setToolTip(tooltip_);
        tray_->show();
        added_ = true;
        break;
    case Modify:
        if (tray_) {
            tray_->setIcon(icon_);
            tray_->setToolTip(tooltip_);
        }
        break;
    case Delete:
        if (tray_)
            tray_->hide();
        added_ = false;
        break;
    default:
        break;
    }
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    const int id = messageIdFor(reason);
    if (id != 0)
        report(id);
}

void TrayIcon::report(int messageId)
{
    const bool waiting = waitingMessage_ != 0;
    waitingMessage_ = messageId;
    if (waiting)
        return;
    if (!focusLeavingClosedWindow()) {
        QMetaObject::invokeMethod(this, &TrayIcon::reportWaiting, Qt::QueuedConnection);
        return;
    }
    // Queued: the change of the application's state runs to its end first.
    focusMoved_ = connect(qApp, &QGuiApplication::focusWindowChanged, this, &TrayIcon::reportWaiting,
                          Qt::QueuedConnection);
    focusSettle_.start();
}

void TrayIcon::reportWaiting()
{
    const int id = waitingMessage_;
    if (id == 0)
        return;
    waitingMessage_ = 0;
    disconnect(focusMoved_);
    focusSettle_.stop();
    emit mouseMessage(id);
}

void TrayIcon::popUp(QMenu* menu)
{
    NestedLoopScope scope([guard = QPointer<QMenu>(menu)] {
        if (QMenu* open = guard.data())
            open->close();
    });
    if (scope.mayEnter())
        menu->exec(QCursor::pos());
}
