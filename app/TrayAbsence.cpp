#include "app/TrayAbsence.h"

#include "core/Trace.h"
#include "desktop/DesktopNotification.h"
#include "platform/TrayIcon.h"
#include "playback/Player.h"
#include "playback/TrayWindow.h"
#include "traymenu/Form1.h"

#include <QSlider>

int TrayAbsence::noTrayDelayMs()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("TUNELARK_NO_TRAY_DELAY_MS", &ok);
    return ok && wanted >= 0 && wanted < kNoTrayDelayMs ? wanted : kNoTrayDelayMs;
}

TrayAbsence::TrayAbsence(TrayIcon& tray, Form1& form, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), tray_(tray), form_(form), bus_(bus)
{
    delay_.setSingleShot(true);
    delay_.setInterval(noTrayDelayMs());
    connect(&delay_, &QTimer::timeout, this, &TrayAbsence::trayMissing);
    connect(&tray_, &TrayIcon::shownOnDesktopChanged, this, &TrayAbsence::follow);
    follow(tray_.isShownOnDesktop());
}

TrayAbsence::~TrayAbsence() = default;

void TrayAbsence::follow(bool shown)
{
    if (!shown) {
        if (!delay_.isActive() && !(window_ && window_->isVisible()))
            delay_.start();
        return;
    }
    delay_.stop();
    if (window_ && window_->isVisible()) {
        window_->hide();
        traceEvent("tray-window-hidden");
    }
}

void TrayAbsence::trayMissing()
{
    if (tray_.isShownOnDesktop())
        return;
    if (!told_) {
        told_ = true;
        sendDesktopNotification(bus_, QString::fromLatin1("Tunelark"), form_.texts()[TextId::NoTrayFound]);
    }
    if (!window_) {
        window_ = std::make_unique<TrayWindow>();
        window_->volume->setToolTip(form_.texts()[TextId::Volume]);
        Player& player = form_.player();
        window_->observe(player.state());
        // Queued: the menu runs a loop of its own, not inside the button's mouse handling.
        connect(window_.get(), &TrayWindow::menuRequested, &form_, &Form1::openWholeMenu, Qt::QueuedConnection);
        connect(window_.get(), &TrayWindow::playRequested, &player, [&player] { player.startplayer(0); });
        connect(window_.get(), &TrayWindow::stopRequested, &player, &Player::stopplayer);
        connect(window_.get(), &TrayWindow::volumeChosen, &player, &Player::setVolume);
    }
    window_->show();
    window_->raise();
    traceEvent("tray-window-shown");
}
