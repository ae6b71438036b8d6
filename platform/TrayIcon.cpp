#include "platform/TrayIcon.h"

#include <QCursor>
#include <QMenu>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon()
{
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

void TrayIcon::apply(int action, const QIcon& icon, const QString& tooltip)
{
    icon_ = icon;
    tooltip_ = recordTooltip(tooltip);
    switch (action) {
    case Add:
        if (!tray_) {
            tray_ = new QSystemTrayIcon;
            connect(tray_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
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
        emit mouseMessage(id);
}

void TrayIcon::popUp(QMenu* menu)
{
    menu->exec(QCursor::pos());
}
