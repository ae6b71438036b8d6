#pragma once
// A desktop notification (org.freedesktop.Notifications) with the new title
// while the player window is hidden. Each one replaces the one before, so
// titles do not pile up; a title that comes while the server has not yet
// answered for the last one waits for that answer and then replaces it.
// Nothing is told when there is no notification server.

#include <QDBusConnection>
#include <QObject>
#include <QString>

class PlayerStatus;

class TitleNotifier : public QObject {
    Q_OBJECT
public:
    // enabled: the notify switch of tunelark.ini.
    TitleNotifier(PlayerStatus& status, const QDBusConnection& bus, bool enabled, QObject* parent = nullptr);

private:
    void onStatusChanged();
    void send();
    void onAnswered(quint32 id, bool ok);

    PlayerStatus& status_;
    QDBusConnection bus_;
    bool enabled_;
    QString lastTitle_;
    quint32 shownId_ = 0;     // the notification to replace, 0 for none
    bool waitingForId_ = false;
    bool sendWhenAnswered_ = false;
};
