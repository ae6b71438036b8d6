#pragma once
// A private session bus for one test: dbus-daemon --session started by the
// test and stopped with it, so nothing reaches the desktop's own bus.

#include <QProcess>
#include <QString>

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // False when dbus-daemon is missing or did not start.
    bool isRunning() const { return !address_.isEmpty(); }
    // The bus address for DBUS_SESSION_BUS_ADDRESS or QDBusConnection::connectToBus.
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};
