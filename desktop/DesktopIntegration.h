#pragma once
// The player at home on the desktop: its MPRIS2 media player on the session
// bus and its title notifications, for as long as this object lives.

#include <QDBusConnection>
#include <QString>
#include <memory>

class MprisService;
class PlayerStatus;
class TitleNotifier;

class DesktopIntegration {
public:
    // userFolder holds tunelark.ini. Without a session bus nothing is offered.
    DesktopIntegration(PlayerStatus& status, const QDBusConnection& bus, const QString& userFolder);
    ~DesktopIntegration();

    // The media player's name was to be had on the bus.
    bool mediaPlayerRegistered() const { return mediaPlayerRegistered_; }

private:
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<TitleNotifier> notifier_;
    bool mediaPlayerRegistered_ = false;
};
