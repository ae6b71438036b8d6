#pragma once
// Two connections to a private session bus for one test: the program's
// side and a desktop's side (media controls, a notification server).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <functional>

#include "tests/support/PrivateSessionBus.h"

class BusFixture {
public:
    BusFixture()
        : program(QDBusConnection::connectToBus(bus.address(), QStringLiteral("program-side"))),
          desktop(QDBusConnection::connectToBus(bus.address(), QStringLiteral("desktop-side")))
    {
    }
    ~BusFixture()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("program-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-side"));
    }

    // A call from the desktop's side, answered while events go on.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(args);
        return desktop.call(message, QDBus::BlockWithGui, 5000);
    }

    static bool waitUntil(const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    PrivateSessionBus bus;
    QDBusConnection program;
    QDBusConnection desktop;
};
