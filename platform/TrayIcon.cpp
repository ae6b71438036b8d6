#include "platform/TrayIcon.h"

#include "core/NestedLoops.h"
#include "platform/TrayHostWatch.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QWheelEvent>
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
    trayLook_.setInterval(kTrayLookMs);
    connect(&trayLook_, &QTimer::timeout, this, &TrayIcon::updateShown);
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

QString TrayIcon::composeTooltip(const QString& recordTooltip, const QString& detail)
{
    QStringList lines{recordTooltip};
    for (const QString& line : detail.split(u'\n', Qt::SkipEmptyParts))
        lines << (line.size() >= kTooltipWidth ? line.left(kTooltipWidth - 2) + u'\u2026' : line);
    return lines.join(u'\n');
}

QString TrayIcon::shownTooltip() const
{
    return composeTooltip(tooltip_, detail_);
}

void TrayIcon::setDetail(const QString& detail)
{
    if (detail == detail_)
        return;
    detail_ = detail;
    showTooltip();
}

void TrayIcon::showTooltip()
{
    if (tray_)
        tray_->setToolTip(shownTooltip());
}

void TrayIcon::turnWheel(int angleDelta)
{
    wheelRest_ += angleDelta;
    const int notches = wheelRest_ / kWheelNotch; // towards zero: the rest keeps its sign
    wheelRest_ -= notches * kWheelNotch;
    if (notches != 0)
        emit wheelTurned(notches);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick && type != QEvent::Wheel)
        return false;
    if (!isEmbeddedIconWindow(watched))
        return false;
    if (type == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        turnWheel(delta.y() != 0 ? delta.y() : delta.x());
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::MiddleButton) {
            QMetaObject::invokeMethod(this, &TrayIcon::middleClicked, Qt::QueuedConnection);
            return true;
        }
        // Reported after the event is done with, so the menu's own loop
        // does not run inside the window's mouse handling.
        const int id = releaseMessageIdFor(button);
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
        added_ = true;
        if (!hosts_) {
            hosts_ = new TrayHostWatch(QDBusConnection::sessionBus(), this);
            connect(hosts_, &TrayHostWatch::hostChanged, this, &TrayIcon::makeTrayWhenHostable);
        }
        makeTrayWhenHostable();
        if (tray_) {
            tray_->setIcon(icon_);
            showTooltip();
            tray_->show();
        }
        updateShown();
        break;
    case Modify:
        if (tray_) {
            tray_->setIcon(icon_);
            showTooltip();
        }
        break;
    case Delete:
        if (tray_)
            tray_->hide();
        added_ = false;
        updateShown();
        break;
    default:
        break;
    }
}

void TrayIcon::makeTrayWhenHostable()
{
    const bool x11 = QGuiApplication::platformName() == u"xcb";
    if (tray_ || !added_ || !(x11 || hosts_->hasHost())) {
        updateShown();
        return;
    }
    // Qt asks the bus for a StatusNotifierItem host once, when the first
    // icon is made, and keeps to that kind for the life of the program.
    statusNotifierKind_ = hosts_->hasHost();
    tray_ = new QSystemTrayIcon;
    // Queued: a StatusNotifierItem host gets its answer to Activate at
    // once, not when the menu that the click opens has closed.
    connect(tray_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated, Qt::QueuedConnection);
    // The embedded window may be made, and made anew, whenever a tray host appears.
    if (qApp)
        qApp->installEventFilter(this);
    if (!statusNotifierKind_)
        trayLook_.start();
    tray_->setIcon(icon_);
    showTooltip();
    tray_->show();
    updateShown();
}

void TrayIcon::updateShown()
{
    bool hosted = false;
    if (tray_)
        hosted = statusNotifierKind_ ? hosts_->hasHost() : QSystemTrayIcon::isSystemTrayAvailable();
    const bool shown = added_ && hosted;
    if (shown == shown_)
        return;
    shown_ = shown;
    emit shownOnDesktopChanged(shown_);
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::MiddleClick) {
        emit middleClicked();
        return;
    }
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
