#pragma once
// The player at home on the desktop: its MPRIS2 media player on the session
// bus and its title notifications, for as long as this object lives.

#include <QDBusConnection>
#include <QString>
#include <memory>

class Messages;
class MprisService;
class PlayerStatus;
class TitleNotifier;

class DesktopIntegration {
public:
    // userFolder holds tunelark.ini; messages tells of a media player name
    // another program holds. Without a session bus nothing is offered.
    DesktopIntegration(PlayerStatus& status, const QDBusConnection& bus, const QString& userFolder, Messages& messages);
    ~DesktopIntegration();

    // The media player is on the bus, with its name or waiting for it.
    bool mediaPlayerRegistered() const { return mediaPlayerRegistered_; }

private:
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<TitleNotifier> notifier_;
    bool mediaPlayerRegistered_ = false;
};
